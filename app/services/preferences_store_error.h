#pragma once

#include "utils/errors.h"

// The preferences store itself failed: its database could not be opened, is
// damaged or not a database, or a read did not complete. The message is the
// user-facing one; `detail` says what went wrong, for developers and tests.
class PreferencesStoreError final : public AppError
{
public:
    // What is known of the data. Only the last three say something of the
    // file itself; the first is everything that may pass (a lock held by
    // another program, a full disk, an input/output error).
    enum class Reason {
        Unavailable, // cannot be opened or read now
        NotOurs, // not an SQLite database, or another program's
        Damaged, // SQLite finds it corrupt, or it fails the integrity check
        Newer, // written by a newer version of the program
    };

    explicit PreferencesStoreError(const QString &detail, Reason reason = Reason::Unavailable);

    const QString &detail() const noexcept { return m_detail; }
    Reason reason() const noexcept { return m_reason; }

private:
    QString m_detail;
    Reason m_reason;
};
