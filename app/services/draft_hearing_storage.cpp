#include "draft_hearing_storage.h"

#include "lifestyle_draft_store.h"
#include "models/hearing_form_data.h"
#include "preferences_store.h"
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

Json DraftHearingStorage::_loadMap()
{
    const std::optional<QByteArray> text = PreferencesStore::instance().read(kStorageKey.toString());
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

void DraftHearingStorage::_saveMap(const Json &map)
{
    const std::string text = JsonUtil::dump(map);
    if (!PreferencesStore::instance().write(kStorageKey.toString(),
                                            QByteArrayView(text.data(), qsizetype(text.size()))))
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

    StoreResult<void> written = StoreReply::capture<void>([&] {
        Json map = _loadMap();
        // The sections are taken after the stored drafts were read.
        const DraftHearing draft(key, step, record.toBasicInfoJson(), record.toPlanOverviewJson(),
                                 Clock::current().nowLocal());
        map[JsonUtil::toStd(key)] = draft.toJson();
        _saveMap(map);
    });
    if (!written || !record.lifestyleReflection.started) {
        StoreReply::post(context, std::move(done),
                         written ? StoreResult<bool>(true) : StoreResult<bool>::failure(written.error()));
        return;
    }
    // The lifestyle draft follows; its outcome does not change the answer.
    std::function<void(bool)> reply;
    if (done)
        reply = [done = std::move(done)](bool) { done(StoreResult<bool>(true)); };
    LifestyleDraftStore::save(record, step, context, std::move(reply),
                              LifestyleDraftStore::Replace::KeepOtherOnlyCopy);
}

void DraftHearingStorage::loadAllDrafts(QObject *context, StoreCallback<QList<DraftHearing>> done)
{
    StoreReply::post(context, std::move(done), StoreReply::capture<QList<DraftHearing>>([] {
        Json map = _loadMap();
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
    }));
}

void DraftHearingStorage::searchByPhoneLast4(const QString &text, QObject *context,
                                             StoreCallback<QList<DraftHearing>> done)
{
    const QString digits = normalizePhone(text);
    if (digits.size() != kSearchDigits) {
        StoreReply::post(context, std::move(done), StoreResult<QList<DraftHearing>>(QList<DraftHearing>()));
        return;
    }
    StoreReply::post(context, std::move(done), StoreReply::capture<QList<DraftHearing>>([&digits] {
        Json map = _loadMap();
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
    }));
}

void DraftHearingStorage::deleteByPhone(const QString &phone, QObject *context, StoreCallback<void> done)
{
    const QString key = normalizePhone(phone);
    if (key.isEmpty()) {
        StoreReply::post(context, std::move(done), StoreResult<void>::success());
        return;
    }
    StoreReply::post(context, std::move(done), StoreReply::capture<void>([&key] {
        Json map = _loadMap();
        map.erase(JsonUtil::toStd(key));
        _saveMap(map);
    }));
}
