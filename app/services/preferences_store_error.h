#pragma once

#include "utils/errors.h"

// The preferences store itself failed: its database could not be opened, is
// damaged or not a database, or a read did not complete. The message is the
// user-facing one; `detail` says what went wrong, for developers and tests.
class PreferencesStoreError final : public AppError
{
public:
    explicit PreferencesStoreError(const QString &detail);

    const QString &detail() const noexcept { return m_detail; }

private:
    QString m_detail;
};
