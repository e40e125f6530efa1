/*
 * Runs the saving, checking and restoring of data copies as jobs on store queues, and turns their
 * verdicts and errors into messages for the user. The three jobs a user starts share one queue and
 * report through the caller's callback, while the daily copy has another queue and no callback.
 * The store pointer and the current time are captured when a job is queued, not when it runs. In
 * the user's jobs a StateError speaks of the data or the target, a FormatError of the file
 * offered.
 */
#include "data_backup_service.h"

#include "preferences_store.h"
#include "preferences_store_error.h"
#include "sqlite_preferences_store.h"
#include "store_job.h"
#include "store_queues.h"
#include "utils/clock.h"
#include "utils/errors.h"
#include "write_target_refused.h"

#include <QDir>
#include <QFileInfo>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The database the stores use; backups exist only for it.
SqlitePreferencesStore *database()
{
    // Null when the instance is another kind of store, so each job tests the pointer before using
    // it.
    return dynamic_cast<SqlitePreferencesStore *>(&PreferencesStore::instance());
}

QString refusalMessage(const DataBackup::Inspection &inspection)
{
    // Without a default label, compilers can warn when a new verdict is not handled here. Ours
    // shares the fallback text; inspect() never passes it.
    switch (inspection.verdict) {
    case DataBackup::Verdict::NotOurs:
        return DataBackupService::kNotOursMessage.toString();
    case DataBackup::Verdict::Damaged:
        return DataBackupService::kDamagedMessage.toString();
    case DataBackup::Verdict::Newer:
        return DataBackupService::kNewerMessage.toString();
    case DataBackup::Verdict::Busy:
        return DataBackupService::kBusyMessage.toString();
    case DataBackup::Verdict::UnreadableRecords:
        return DataBackupService::kUnreadableRecordsMessage.toString().arg(inspection.unreadableRecords);
    case DataBackup::Verdict::Unreadable:
    case DataBackup::Verdict::Ours:
        break;
    }
    return DataBackupService::kUnreadableMessage.toString();
}

// The daily copy's pace: it waits while a save or a read of the stores is
// queued or running, and is abandoned when the program ends.
bool giveWay()
{
    // Closing is tested on each round, so that ending the program does not wait for the stores to
    // fall idle.
    while (StoreQueues::foregroundBusy()) {
        if (StoreQueues::isClosing())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Tested once more because the loop may not have run at all; false abandons the copy.
    return !StoreQueues::isClosing();
}

} // namespace

namespace DataBackupService {

void save(const QString &target, QObject *context, StoreCallback<QString> done)
{
    StoreJob::start<QString>(StoreQueues::backups(), context, std::move(done), [store = database(), target] {
        if (!store || !QFileInfo::exists(store->path()))
            throw StateError(kNoDataMessage.toString());
        // Called only for what it throws: data that cannot be opened is reported before any copy
        // is begun. Every reason except Unavailable counts as damage here.
        try {
            (void)store->isReadOnly();
        } catch (const PreferencesStoreError &error) {
            throw StateError(error.reason() == PreferencesStoreError::Reason::Unavailable
                                 ? kDataNotNowMessage.toString()
                                 : kDataDamagedMessage.toString());
        }
        try {
            DataBackup::write(*store, target);
        } catch (const WriteTargetRefused &) {
            throw StateError(kTargetRefusedMessage.toString());
        } catch (const PreferencesStoreError &error) {
            // The fallback is the reverse of the one above: only Damaged blames the data, and any
            // other reason is reported as a failed save.
            throw StateError(error.reason() == PreferencesStoreError::Reason::Damaged ? kDataDamagedMessage.toString()
                                                                                      : kSaveFailedMessage.toString());
        }
        return target;
    });
}

void inspect(const QString &file, QObject *context, StoreCallback<Offer> done)
{
    StoreJob::start<Offer>(StoreQueues::backups(), context, std::move(done), [file] {
        const DataBackup::Inspection inspection = DataBackup::inspect(file);
        if (inspection.verdict != DataBackup::Verdict::Ours)
            throw FormatError(refusalMessage(inspection));
        return Offer{file, QFileInfo(file).lastModified(), inspection.savedCount, inspection.draftCount};
    });
}

void restore(const QString &file, QObject *context, StoreCallback<QString> done)
{
    // The time is that of the request, however long the job waits in the queue.
    StoreJob::start<QString>(StoreQueues::backups(), context, std::move(done),
                             [store = database(), file, now = Clock::current().nowLocal()] {
                                 if (!store)
                                     throw StateError(kRestoreFailedMessage.toString());
                                 // Read again: the file may have changed since it was offered.
                                 const DataBackup::Restore restored = DataBackup::restore(*store, file, now);
                                 switch (restored.result) {
                                 case DataBackup::Restore::Result::Restored:
                                     return restored.kept;
                                 case DataBackup::Restore::Result::Refused:
                                     throw FormatError(refusalMessage(restored.offered));
                                 case DataBackup::Restore::Result::NotNow:
                                     throw StateError(kRestoreNotNowMessage.toString());
                                 case DataBackup::Restore::Result::Failed:
                                     break;
                                 }
                                 // An empty `kept` means nothing changed. Otherwise the data now
                                 // lies at that path, and the message has to name it so that the
                                 // user can find it.
                                 if (restored.kept.isEmpty())
                                     throw StateError(kRestoreFailedMessage.toString());
                                 throw StateError(kRestoreFailedMovedMessage.toString().arg(QDir::toNativeSeparators(restored.kept)));
                             });
}

void keepDailyCopy()
{
    // With no context and an empty callback, no caller hears of the outcome. A job queued at 23:59
    // that starts after midnight still keeps the copy of the earlier day.
    StoreJob::start<void>(StoreQueues::dailyCopy(), nullptr, {},
                          [store = database(), today = Clock::current().nowLocal().date()] {
                              if (store)
                                  DataBackup::keepDailyCopy(*store, today, &giveWay);
                          });
}

QString suggestedFileName(QDate day)
{
    // 5 March 2024 gives "ポラニカのバックアップ_20240305.sqlite3"; the zero-padded date makes names sort by
    // day. An invalid date leaves that part empty.
    return u"ポラニカのバックアップ_"_s + day.toString(u"yyyyMMdd"_s) + u'.' + DataBackup::kExtension;
}

} // namespace DataBackupService
