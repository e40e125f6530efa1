#include "draft_hearing_storage.h"

#include "lifestyle_draft_store.h"
#include "lifestyle_draft_write.h"
#include "models/hearing_form_data.h"
#include "preferences_store.h"
#include "record_rows.h"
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

QList<DraftHearing> DraftHearingStorage::_parse(const QList<StoredRecord> &rows)
{
    QList<DraftHearing> drafts;
    drafts.reserve(rows.size());
    try {
        for (const StoredRecord &row : rows) {
            Json json = JsonUtil::parse(std::string_view(row.json.constData(), size_t(row.json.size())),
                                        kReadFailedMessage.toString());
            if (!json.is_object())
                throwReadFailure();
            drafts.append(DraftHearing::fromJson(std::move(json)));
        }
    } catch (const std::exception &) {
        throwReadFailure();
    }
    return drafts;
}

void DraftHearingStorage::_write(PreferencesStore &store, const QString &key,
                                 const std::function<void(PreferencesStore::Transaction &)> &change)
{
    // A read failure leaves the transaction before anything is written.
    const bool written = store.transact(PreferencesStore::Access::Write, [&](PreferencesStore::Transaction &t) {
        RecordRows::moveValueIntoRows(t, RecordTable::PhoneDrafts, kReadFailedMessage.toString());
        // A stored draft that cannot be read is never replaced nor removed.
        if (const std::optional<QByteArray> stored = t.recordJson(RecordTable::PhoneDrafts, key))
            (void)_parse({StoredRecord{key, *stored, {}}});
        change(t);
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
                              const StoredRecord row = RecordRows::rowOf(draft);
                              _write(*store, draft.phoneKey(), [&row](PreferencesStore::Transaction &t) {
                                  // A known number keeps its place, a new one goes to the end.
                                  t.putRecord(RecordTable::PhoneDrafts, row,
                                              PreferencesStore::Transaction::Placement::InPlace);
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
            QList<DraftHearing> drafts;
            RecordRows::readRows(*store, RecordTable::PhoneDrafts, kReadFailedMessage.toString(),
                                 [&drafts](const QList<StoredRecord> &rows) { drafts = _parse(rows); });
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
            QList<DraftHearing> drafts;
            RecordRows::readRows(*store, RecordTable::PhoneDrafts, kReadFailedMessage.toString(),
                                 [&drafts, &digits](const QList<StoredRecord> &rows) {
                                     // Every draft must read; matching goes by the stored
                                     // key, not the number inside the record.
                                     const QList<DraftHearing> all = _parse(rows);
                                     for (qsizetype i = 0; i < rows.size(); ++i) {
                                         const QString key = normalizePhone(rows.at(i).key);
                                         if (key.size() >= kSearchDigits && key.endsWith(digits))
                                             drafts.append(all.at(i));
                                     }
                                 });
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
        _write(*store, key, [&key](PreferencesStore::Transaction &t) { t.removeRecords(RecordTable::PhoneDrafts, key); });
    });
}
