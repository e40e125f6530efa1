#include "hearing_storage.h"

#include "preferences_store.h"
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

QList<SavedHearing> HearingStorage::_loadAll()
{
    // Errors of the store itself are not a read failure of the list.
    const std::optional<QByteArray> text = PreferencesStore::instance().read(kStorageKey.toString());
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

void HearingStorage::_persist(const QList<SavedHearing> &list)
{
    Json array = Json::array();
    for (const SavedHearing &hearing : list)
        array.push_back(hearing.toJson());
    const std::string text = JsonUtil::dump(array);
    if (!PreferencesStore::instance().write(kStorageKey.toString(),
                                            QByteArrayView(text.data(), qsizetype(text.size()))))
        throw StateError(kWriteFailedMessage.toString());
}

void HearingStorage::loadAll(QObject *context, StoreCallback<QList<SavedHearing>> done)
{
    StoreReply::post(context, std::move(done), StoreReply::capture<QList<SavedHearing>>([] { return _loadAll(); }));
}

void HearingStorage::upsert(const SavedHearing &hearing, QObject *context, StoreCallback<void> done)
{
    StoreReply::post(context, std::move(done), StoreReply::capture<void>([&hearing] {
        QList<SavedHearing> list = _loadAll();
        list.removeIf([&hearing](const SavedHearing &stored) { return stored.id() == hearing.id(); });
        list.append(hearing);
        _persist(list);
    }));
}

void HearingStorage::remove(const QString &id, QObject *context, StoreCallback<void> done)
{
    StoreReply::post(context, std::move(done), StoreReply::capture<void>([&id] {
        QList<SavedHearing> list = _loadAll();
        list.removeIf([&id](const SavedHearing &stored) { return stored.id() == id; });
        _persist(list);
    }));
}
