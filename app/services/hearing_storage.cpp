#include "hearing_storage.h"

#include "preferences_store.h"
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

QList<SavedHearing> HearingStorage::_parse(const std::optional<QByteArray> &text)
{
    if (!text)
        return {};
    Json array = JsonUtil::parse(std::string_view(text->constData(), size_t(text->size())),
                                 kReadFailedMessage.toString());
    if (!array.is_array())
        throwReadFailure();
    QList<SavedHearing> list;
    list.reserve(qsizetype(array.size()));
    try {
        for (Json &element : array) {
            if (!element.is_object())
                throwReadFailure();
            // The document is dropped afterwards: its sections move into the records.
            list.append(SavedHearing::fromJson(std::move(element)));
        }
    } catch (const std::exception &) {
        // One bad element fails the whole read; none is skipped.
        throwReadFailure();
    }
    return list;
}

PreferencesChange HearingStorage::_persist(const QList<SavedHearing> &list)
{
    Json array = Json::array();
    for (const SavedHearing &hearing : list)
        array.push_back(hearing.toJson());
    return PreferencesChange::write(QByteArray::fromStdString(JsonUtil::dump(array)));
}

template <typename Edit>
void HearingStorage::_update(PreferencesStore &store, Edit edit)
{
    // A read failure (FormatError, PreferencesStoreError) leaves the update
    // before anything is written.
    const bool written = store.update(
        kStorageKey.toString(), [&edit](const std::optional<QByteArray> &text, const PreferencesStore::ReadInUpdate &) {
            QList<SavedHearing> list = _parse(text);
            edit(list);
            return _persist(list);
        });
    if (!written)
        throw StateError(kWriteFailedMessage.toString());
}

void HearingStorage::loadAll(QObject *context, StoreCallback<QList<SavedHearing>> done)
{
    StoreJob::start<QList<SavedHearing>>(StoreQueues::savedHearings(), context, std::move(done),
                                         [store = &PreferencesStore::instance()] {
                                             // Errors of the store itself are not a read failure of the list.
                                             return _parse(store->read(kStorageKey.toString()));
                                         });
}

void HearingStorage::upsert(const SavedHearing &hearing, QObject *context, StoreCallback<void> done)
{
    StoreJob::start<void>(StoreQueues::savedHearings(), context, std::move(done), [store = &PreferencesStore::instance(), hearing] {
        _update(*store, [&hearing](QList<SavedHearing> &list) {
            list.removeIf([&hearing](const SavedHearing &stored) { return stored.id() == hearing.id(); });
            list.append(hearing);
        });
    });
}

void HearingStorage::remove(const QString &id, QObject *context, StoreCallback<void> done)
{
    StoreJob::start<void>(StoreQueues::savedHearings(), context, std::move(done), [store = &PreferencesStore::instance(), id] {
        _update(*store, [&id](QList<SavedHearing> &list) {
            list.removeIf([&id](const SavedHearing &stored) { return stored.id() == id; });
        });
    });
}
