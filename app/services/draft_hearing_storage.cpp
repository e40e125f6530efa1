#include "draft_hearing_storage.h"

#include "lifestyle_draft_store.h"
#include "lifestyle_draft_write.h"
#include "models/hearing_form_data.h"
#include "preferences_store.h"
#include "store_job.h"
#include "store_queues.h"
#include "utils/clock.h"
#include "utils/json.h"

#include <algorithm>

namespace {

constexpr qsizetype kSearchDigits = 4;

[[noreturn]] void throwReadFailure()
{
    throw FormatError(DraftHearingStorage::kReadFailedMessage.toString());
}

void sortNewestFirst(QList<DraftHearing> &drafts)
{
    // Equal times keep their stored order.
    std::stable_sort(drafts.begin(), drafts.end(), [](const DraftHearing &a, const DraftHearing &b) {
        return a.updatedAt() > b.updatedAt();
    });
}

} // namespace

DraftHearingStorage &DraftHearingStorage::instance()
{
    static DraftHearingStorage s_instance;
    return s_instance;
}

QString DraftHearingStorage::normalizePhone(QStringView text)
{
    QString digits;
    digits.reserve(text.size());
    // A full-width digit (U+FF10..U+FF19) is one UTF-16 unit and no surrogate
    // is a digit, so walking units gives the same result as code points.
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit >= u'0' && unit <= u'9')
            digits.append(ch);
        else if (unit >= u'\uFF10' && unit <= u'\uFF19')
            digits.append(QChar(char16_t(unit - 0xFEE0)));
    }
    return digits;
}

Json DraftHearingStorage::_parseMap(const std::optional<QByteArray> &text)
{
    if (!text)
        return Json::object();
    Json map = JsonUtil::parse(std::string_view(text->constData(), size_t(text->size())),
                               kReadFailedMessage.toString());
    if (!map.is_object())
        throwReadFailure();
    try {
        for (const Json &value : map) {
            if (!value.is_object())
                throwReadFailure();
            (void)DraftHearing::fromJson(value);
        }
    } catch (const std::exception &) {
        throwReadFailure();
    }
    return map;
}

template <typename Edit>
void DraftHearingStorage::_updateMap(PreferencesStore &store, Edit edit)
{
    // A read failure leaves the update before anything is written.
    const bool written = store.update(
        kStorageKey.toString(), [&edit](const std::optional<QByteArray> &text, const PreferencesStore::ReadInUpdate &) {
            Json map = _parseMap(text);
            edit(map);
            return PreferencesChange::write(QByteArray::fromStdString(JsonUtil::dump(map)));
        });
    if (!written)
        throw StateError(kWriteFailedMessage.toString());
}

void DraftHearingStorage::saveDraft(HearingFormData &record, const QString &step, QObject *context,
                                    StoreCallback<bool> done)
{
    const QString key = normalizePhone(record.phone);
    if (key.isEmpty()) {
        if (!record.lifestyleReflection.started) {
            StoreReply::post(context, std::move(done), StoreResult<bool>(false));
            return;
        }
        std::function<void(bool)> reply;
        if (done)
            reply = [done = std::move(done)](bool saved) { done(StoreResult<bool>(saved)); };
        LifestyleDraftStore::save(record, step, context, std::move(reply),
                                  LifestyleDraftStore::Replace::KeepOtherOnlyCopy);
        return;
    }

    // Both texts are taken from the record now, on the calling thread; the
    // worker never touches the record.
    const DraftHearing draft(key, step, record.toBasicInfoJson(), record.toPlanOverviewJson(),
                             Clock::current().nowLocal());
    std::optional<LifestyleDraftWrite> lifestyle;
    if (record.lifestyleReflection.started)
        lifestyle = LifestyleDraftWrite::prepare(record, step, LifestyleDraftStore::Replace::KeepOtherOnlyCopy);

    StoreJob::start<bool>(StoreQueues::drafts(), context, std::move(done),
                          [store = &PreferencesStore::instance(), draft, lifestyle] {
                              _updateMap(*store, [&draft](Json &map) {
                                  map[JsonUtil::toStd(draft.phoneKey())] = draft.toJson();
                              });
                              // The lifestyle draft follows, on the same worker, so it lands
                              // in the order of the saves; its outcome does not change the answer.
                              if (lifestyle)
                                  lifestyle->run(*store);
                              return true;
                          });
}

void DraftHearingStorage::loadAllDrafts(QObject *context, StoreCallback<QList<DraftHearing>> done)
{
    StoreJob::start<QList<DraftHearing>>(
        StoreQueues::drafts(), context, std::move(done), [store = &PreferencesStore::instance()] {
            Json map = _parseMap(store->read(kStorageKey.toString()));
            QList<DraftHearing> drafts;
            drafts.reserve(qsizetype(map.size()));
            for (Json &value : map) {
                if (!value.is_object())
                    continue;
                try {
                    drafts.append(DraftHearing::fromJson(std::move(value)));
                } catch (const std::exception &) {
                    // A draft that does not parse is left out of the list.
                }
            }
            sortNewestFirst(drafts);
            return drafts;
        });
}

void DraftHearingStorage::searchByPhoneLast4(const QString &text, QObject *context,
                                             StoreCallback<QList<DraftHearing>> done)
{
    const QString digits = normalizePhone(text);
    if (digits.size() != kSearchDigits) {
        StoreReply::post(context, std::move(done), StoreResult<QList<DraftHearing>>(QList<DraftHearing>()));
        return;
    }
    StoreJob::start<QList<DraftHearing>>(
        StoreQueues::drafts(), context, std::move(done), [store = &PreferencesStore::instance(), digits] {
            Json map = _parseMap(store->read(kStorageKey.toString()));
            QList<DraftHearing> drafts;
            for (auto it = map.begin(); it != map.end(); ++it) {
                if (!it->is_object())
                    continue;
                // Matching goes by the stored key, not the number inside the value.
                const QString key = normalizePhone(JsonUtil::toQString(it.key()));
                if (key.size() < kSearchDigits || !key.endsWith(digits))
                    continue;
                try {
                    drafts.append(DraftHearing::fromJson(std::move(*it)));
                } catch (const std::exception &) {
                }
            }
            sortNewestFirst(drafts);
            return drafts;
        });
}

void DraftHearingStorage::deleteByPhone(const QString &phone, QObject *context, StoreCallback<void> done)
{
    const QString key = normalizePhone(phone);
    if (key.isEmpty()) {
        StoreReply::post(context, std::move(done), StoreResult<void>::success());
        return;
    }
    StoreJob::start<void>(StoreQueues::drafts(), context, std::move(done), [store = &PreferencesStore::instance(), key] {
        _updateMap(*store, [&key](Json &map) { map.erase(JsonUtil::toStd(key)); });
    });
}
