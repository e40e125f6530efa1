#include "data_backup_service.h"

#include "draft_hearing_storage.h"
#include "hearing_storage.h"
#include "preferences_store.h"
#include "preferences_store_error.h"
#include "sqlite_preferences_store.h"
#include "store_job.h"
#include "store_queues.h"
#include "utils/clock.h"
#include "utils/errors.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The database the stores use; backups exist only for it.
SqlitePreferencesStore *database()
{
    return dynamic_cast<SqlitePreferencesStore *>(&PreferencesStore::instance());
}

QString refusalMessage(DataBackup::Verdict verdict)
{
    switch (verdict) {
    case DataBackup::Verdict::NotOurs:
        return DataBackupService::kNotOursMessage.toString();
    case DataBackup::Verdict::Damaged:
        return DataBackupService::kDamagedMessage.toString();
    case DataBackup::Verdict::Newer:
        return DataBackupService::kNewerMessage.toString();
    case DataBackup::Verdict::Unreadable:
    case DataBackup::Verdict::Ours:
        break;
    }
    return DataBackupService::kUnreadableMessage.toString();
}

DataBackup::Contents readOffered(const QString &file)
{
    DataBackup::Contents contents = DataBackup::read(file);
    if (contents.verdict != DataBackup::Verdict::Ours)
        throw FormatError(refusalMessage(contents.verdict));
    return contents;
}

} // namespace

namespace DataBackupService {

void save(const QString &target, QObject *context, StoreCallback<QString> done)
{
    StoreJob::start<QString>(StoreQueues::savedHearings(), context, std::move(done),
                             [store = database(), target] {
                                 if (!store || !QFileInfo::exists(store->path()))
                                     throw StateError(kNoDataMessage.toString());
                                 try {
                                     DataBackup::write(*store, target);
                                 } catch (const PreferencesStoreError &) {
                                     throw StateError(kSaveFailedMessage.toString());
                                 }
                                 return target;
                             });
}

void inspect(const QString &file, QObject *context, StoreCallback<Offer> done)
{
    StoreJob::start<Offer>(StoreQueues::savedHearings(), context, std::move(done), [file] {
        const DataBackup::Contents contents = readOffered(file);
        return Offer{file, QFileInfo(file).lastModified(),
                     DataBackup::entryCount(contents, HearingStorage::kStorageKey),
                     DataBackup::entryCount(contents, DraftHearingStorage::kStorageKey)};
    });
}

void restore(const QString &file, QObject *context, StoreCallback<QString> done)
{
    StoreJob::start<QString>(StoreQueues::savedHearings(), context, std::move(done),
                             [store = database(), file, now = Clock::current().nowLocal()] {
                                 // Read again: the file may have changed since it was offered.
                                 const DataBackup::Contents contents = readOffered(file);
                                 if (!store)
                                     throw StateError(kRestoreFailedMessage.toString());
                                 try {
                                     return DataBackup::restore(*store, contents, now);
                                 } catch (const PreferencesStoreError &) {
                                     throw StateError(kRestoreFailedMessage.toString());
                                 }
                             });
}

void keepDailyCopy()
{
    StoreJob::start<void>(StoreQueues::savedHearings(), nullptr, {},
                          [store = database(), today = Clock::current().nowLocal().date()] {
                              if (store)
                                  DataBackup::keepDailyCopy(*store, today);
                          });
}

QString suggestedFileName(QDate day)
{
    return u"ポラニカのバックアップ_"_s + day.toString(u"yyyyMMdd"_s) + u'.' + DataBackup::kExtension;
}

} // namespace DataBackupService
