#pragma once

#include "services/file_opener.h"

#include <QStringList>

// Records the files it is asked to open instead of opening them.
class FakeFileOpener final : public FileOpener
{
public:
    FakeFileOpener() = default;

    bool openFile(const QString &path) override
    {
        m_opened.append(path);
        return true;
    }
    const QStringList &opened() const { return m_opened; }

private:
    QStringList m_opened;
};
