#include "protected_files.h"

#include "file_identity.h"
#include "preferences_store.h"
#include "sqlite_preferences_store.h"

#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseInsensitive;

// Windows drops trailing dots and spaces from a file name.
QString canonicalName(QString name)
{
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    return name;
}
#else
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseSensitive;

QString canonicalName(const QString &name)
{
    return name;
}
#endif

QStringList databaseNames(const QString &database)
{
    const QString name = QFileInfo(database).fileName();
    return {name, name + u"-wal"_s, name + u"-shm"_s, name + u"-journal"_s};
}

} // namespace

namespace ProtectedFiles {

QString backupsFolder(const QString &database)
{
    return QFileInfo(database).absolutePath() + u"/backups"_s;
}

bool covers(const QString &database, const QString &target, const std::optional<FileIdentity::Id> &databaseId)
{
    if (database.isEmpty() || target.isEmpty())
        return false;
    const QFileInfo data(database);
    const QFileInfo wanted(target);
    const QString folder = data.absolutePath();

    // The file there now, under whatever name reaches it.
    if (const std::optional<FileIdentity::Id> file = FileIdentity::of(wanted.absoluteFilePath())) {
        if (file == (databaseId ? databaseId : FileIdentity::of(database)))
            return true;
#ifndef Q_OS_WIN
        // stat() opens nothing; on Windows the journals, which SQLite holds
        // open, are known by their names alone.
        for (const QString &name : databaseNames(database)) {
            if (FileIdentity::of(folder + u'/' + name) == file)
                return true;
        }
#endif
    }
    // A name SQLite would use in the same folder, made or not.
    const std::optional<FileIdentity::Id> dataFolder = FileIdentity::of(folder);
    if (dataFolder && FileIdentity::of(wanted.absolutePath()) == dataFolder) {
        const QString name = canonicalName(wanted.fileName());
        for (const QString &protectedName : databaseNames(database)) {
            if (name.compare(protectedName, kNameCase) == 0)
                return true;
        }
    }
    // Anything in the backups folder, at any depth.
    if (const std::optional<FileIdentity::Id> backups = FileIdentity::of(backupsFolder(database))) {
        QString above = wanted.absolutePath();
        for (;;) {
            if (FileIdentity::of(above) == backups)
                return true;
            const QString parent = QFileInfo(above).absolutePath();
            if (parent == above)
                break;
            above = parent;
        }
    }
    return false;
}

bool covers(const SqlitePreferencesStore &store, const QString &target)
{
    return covers(store.path(), target, store.fileIdentity());
}

bool isProtected(const QString &target)
{
    const auto *database = dynamic_cast<const SqlitePreferencesStore *>(&PreferencesStore::instance());
    return database && covers(*database, target);
}

} // namespace ProtectedFiles
