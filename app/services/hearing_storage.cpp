/*
 * Turns each operation on the saved interviews into a job on one shared queue and leaves the row
 * work to RecordRows. Reads call its helpers directly, while upsert and remove both pass through
 * writeRow, which gives them the same transaction and error messages. A job runs after the call
 * has returned, so it captures the store's pointer and its own copy of the id or record, never a
 * reference to an argument.
 */
#include "hearing_storage.h"

#include "preferences_store.h"
#include "record_rows.h"
#include "store_job.h"
#include "store_queues.h"

namespace {

constexpr RecordTable kTable = RecordTable::SavedHearings;

// Changes the row of `id` in one write transaction.
void writeRow(PreferencesStore &store, const QString &id, const std::function<void(PreferencesStore::Transaction &)> &change)
{
    RecordRows::write<SavedHearing>(store, kTable, id, HearingStorage::kReadFailedMessage.toString(),
                                    HearingStorage::kWriteFailedMessage.toString(), change);
}

} // namespace

HearingStorage &HearingStorage::instance()
{
    static HearingStorage s_instance;
    return s_instance;
}

void HearingStorage::loadAll(QObject *context, StoreCallback<QList<SavedHearing>> done)
{
    StoreJob::start<QList<SavedHearing>>(StoreQueues::savedHearings(), context, std::move(done), [store = &PreferencesStore::instance()] {
        const QString unreadable = kReadFailedMessage.toString();
        QList<SavedHearing> list;
        // The list is assigned, not appended to, so it holds just the rows handed to this
        // callback.
        RecordRows::readRows(*store, kTable, unreadable, [&](const QList<StoredRecord> &rows) {
            list = RecordRows::parse<SavedHearing>(rows, unreadable);
        });
        return list;
    });
}

void HearingStorage::listRows(QObject *context, StoreCallback<QList<StoredRecord>> done)
{
    StoreJob::start<QList<StoredRecord>>(StoreQueues::savedHearings(), context, std::move(done),
                                         [store = &PreferencesStore::instance()] {
                                             return RecordRows::readColumns(*store, kTable,
                                                                            kReadFailedMessage.toString());
                                         });
}

void HearingStorage::load(const QString &id, QObject *context, StoreCallback<std::optional<SavedHearing>> done)
{
    StoreJob::start<std::optional<SavedHearing>>(
        StoreQueues::savedHearings(), context, std::move(done), [store = &PreferencesStore::instance(), id] {
            return RecordRows::load<SavedHearing>(*store, kTable, id, kReadFailedMessage.toString());
        });
}

void HearingStorage::upsert(const SavedHearing &hearing, QObject *context, StoreCallback<void> done)
{
    StoreJob::start<void>(StoreQueues::savedHearings(), context, std::move(done), [store = &PreferencesStore::instance(), hearing] {
        // Built before writeRow is entered, so a record that fails to convert ends the job with
        // nothing written. The lambda below borrows the row by reference and must therefore run
        // before writeRow returns.
        const StoredRecord row = RecordRows::rowOf(hearing);
        writeRow(*store, hearing.id(), [&row](PreferencesStore::Transaction &t) {
            // Saving an edited interview also moves it: with A, B, C stored, an upsert of A leaves
            // B, C, A.
            t.putRecord(kTable, row, PreferencesStore::Transaction::Placement::AtEnd);
        });
    });
}

void HearingStorage::remove(const QString &id, QObject *context, StoreCallback<void> done)
{
    StoreJob::start<void>(StoreQueues::savedHearings(), context, std::move(done), [store = &PreferencesStore::instance(), id] {
        writeRow(*store, id, [&id](PreferencesStore::Transaction &t) { t.removeRecords(kTable, id); });
    });
}
