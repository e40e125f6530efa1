#include "hearing_storage.h"

#include "preferences_store.h"
#include "record_rows.h"
#include "store_job.h"
#include "store_queues.h"
#include "utils/json.h"

namespace {

[[noreturn]] void throwReadFailure()
{
    throw FormatError(HearingStorage::kReadFailedMessage.toString());
}

} // namespace

HearingStorage &HearingStorage::instance()
{
    static HearingStorage s_instance;
    return s_instance;
}

QList<SavedHearing> HearingStorage::_parse(const QList<StoredRecord> &rows)
{
    QList<SavedHearing> list;
    list.reserve(rows.size());
    try {
        for (const StoredRecord &row : rows) {
            Json json = JsonUtil::parse(std::string_view(row.json.constData(), size_t(row.json.size())),
                                        kReadFailedMessage.toString());
            if (!json.is_object())
                throwReadFailure();
            list.append(SavedHearing::fromJson(std::move(json)));
        }
    } catch (const std::exception &) {
        // One bad record fails the whole read; none is skipped.
        throwReadFailure();
    }
    return list;
}

void HearingStorage::_write(PreferencesStore &store, const QString &id,
                            const std::function<void(PreferencesStore::Transaction &)> &change)
{
    // A read failure (FormatError, PreferencesStoreError) leaves the
    // transaction before anything is written.
    const bool written = store.transact(PreferencesStore::Access::Write, [&](PreferencesStore::Transaction &t) {
        RecordRows::moveValueIntoRows(t, RecordTable::SavedHearings, kReadFailedMessage.toString());
        // A stored record that cannot be read is never replaced nor removed.
        if (const std::optional<QByteArray> stored = t.recordJson(RecordTable::SavedHearings, id))
            (void)_parse({StoredRecord{id, *stored, {}}});
        change(t);
    });
    if (!written)
        throw StateError(kWriteFailedMessage.toString());
}

void HearingStorage::loadAll(QObject *context, StoreCallback<QList<SavedHearing>> done)
{
    StoreJob::start<QList<SavedHearing>>(StoreQueues::savedHearings(), context, std::move(done),
                                         [store = &PreferencesStore::instance()] {
                                             QList<SavedHearing> list;
                                             RecordRows::readRows(*store, RecordTable::SavedHearings,
                                                                  kReadFailedMessage.toString(),
                                                                  [&list](const QList<StoredRecord> &rows) {
                                                                      list = _parse(rows);
                                                                  });
                                             return list;
                                         });
}

void HearingStorage::upsert(const SavedHearing &hearing, QObject *context, StoreCallback<void> done)
{
    StoreJob::start<void>(StoreQueues::savedHearings(), context, std::move(done), [store = &PreferencesStore::instance(), hearing] {
        const StoredRecord row = RecordRows::rowOf(hearing);
        _write(*store, hearing.id(), [&row](PreferencesStore::Transaction &t) {
            t.putRecord(RecordTable::SavedHearings, row, PreferencesStore::Transaction::Placement::AtEnd);
        });
    });
}

void HearingStorage::remove(const QString &id, QObject *context, StoreCallback<void> done)
{
    StoreJob::start<void>(StoreQueues::savedHearings(), context, std::move(done), [store = &PreferencesStore::instance(), id] {
        _write(*store, id, [&id](PreferencesStore::Transaction &t) { t.removeRecords(RecordTable::SavedHearings, id); });
    });
}
