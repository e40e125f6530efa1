#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Which file a path names, whatever name reaches it: another spelling, a
// symbolic or hard link, another case of the letters on Windows, a short
// (8.3) name. Read without opening the file on POSIX (stat), where closing
// a descriptor would drop the locks SQLite holds on it in this process; on
// Windows through a handle opened for no access, which takes no part in
// another handle's locks or sharing.
namespace FileIdentity {

struct Id
{
    quint64 volume = 0;
    quint64 file = 0;
    friend bool operator==(const Id &, const Id &) = default;
};

// The identity of the file or folder at `path` (links followed), or nullopt
// when nothing is there or it cannot be asked.
std::optional<Id> of(const QString &path);

// Whether both paths name the same existing file or folder.
bool same(const QString &a, const QString &b);

} // namespace FileIdentity
