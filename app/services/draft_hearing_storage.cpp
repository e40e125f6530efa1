/*
 * Stores unfinished interviews as rows keyed by telephone digits and reads them back as lists,
 * single drafts or search hits. Saving, searching and deleting first reduce the number to digits
 * on the calling thread, and settle there what needs no row, through StoreReply::post or by
 * handing a save to LifestyleDraftStore. Everything else becomes a job for StoreJob::start, whose
 * lambda reaches the table through RecordRows. Those lambdas own copies of their keys and drafts,
 * because the starting method has returned by the time they may run.
 */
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

constexpr RecordTable kTable = RecordTable::PhoneDrafts;

// Changes the row of `key` in one write transaction.
void writeRow(PreferencesStore &store, const QString &key, const std::function<void(PreferencesStore::Transaction &)> &change)
{
    // The table and both failure texts are fixed here, so saving and deleting report the same
    // errors.
    RecordRows::write<DraftHearing>(store, kTable, key, DraftHearingStorage::kReadFailedMessage.toString(),
                                    DraftHearingStorage::kWriteFailedMessage.toString(), change);
}

void sortNewestFirst(QList<DraftHearing> &drafts)
{
    // Equal times keep their stored order.
    std::stable_sort(drafts.begin(), drafts.end(), [](const DraftHearing &a, const DraftHearing &b) {
        // The comparison must stay strict: with >= two equal times would each come before the
        // other, which std::stable_sort does not allow.
        return a.updatedAt() > b.updatedAt();
    });
}

} // namespace

DraftHearingStorage &DraftHearingStorage::instance()
{
    // Constructed on the first call; the language runs this initialisation once even when threads
    // arrive together.
    static DraftHearingStorage s_instance;
    return s_instance;
}

// Only digits are kept, with no knowledge of country codes: "０９０-1234" gives "0901234", while "+81
// 90-1234" gives "81901234" and so counts as a different number.
QString DraftHearingStorage::normalizePhone(QStringView text)
{
    QString digits;
    // The result is never longer than the text, so one reservation is enough.
    digits.reserve(text.size());
    // A full-width digit (U+FF10..U+FF19) is one UTF-16 unit and no surrogate
    // is a digit, so walking units gives the same result as code points.
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        // The ranges are spelled out because QChar::isDigit also accepts the digits of other
        // scripts. Full-width digits are shifted to ASCII: U+FF13 minus 0xFEE0 is 0x33, which is
        // '3'.
        if (unit >= u'0' && unit <= u'9')
            digits.append(ch);
        else if (unit >= u'\uFF10' && unit <= u'\uFF19')
            digits.append(QChar(char16_t(unit - 0xFEE0)));
    }
    return digits;
}

void DraftHearingStorage::saveDraft(HearingFormData &record, const QString &step, QObject *context,
                                    StoreCallback<bool> done)
{
    const QString key = normalizePhone(record.phone);
    // Without digits there is no key for a row, so the interview can only be kept as a lifestyle
    // draft, and only if that part was started.
    if (key.isEmpty()) {
        if (!record.lifestyleReflection.started) {
            StoreReply::post(context, std::move(done), StoreResult<bool>(false));
            return;
        }
        // Stays empty when the caller gave no callback; a wrapper around an empty function would
        // throw when called.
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
    // Stays empty when no reflection was started, and the job then writes the telephone row alone.
    // Preparing it here, before the job starts, keeps the record off the worker.
    std::optional<LifestyleDraftWrite> lifestyle;
    if (record.lifestyleReflection.started)
        lifestyle = LifestyleDraftWrite::prepare(record, step, LifestyleDraftStore::Replace::KeepOtherOnlyCopy);

    StoreJob::start<bool>(StoreQueues::drafts(), context, std::move(done),
                          [store = &PreferencesStore::instance(), draft, lifestyle] {
                              // Converted before the transaction begins, so the store is not held
                              // during this work. The change below refers to this local, which
                              // therefore has to outlive the writeRow call.
                              const StoredRecord row = RecordRows::rowOf(draft);
                              writeRow(*store, draft.phoneKey(), [&row](PreferencesStore::Transaction &t) {
                                  // A known number keeps its place, a new one goes to the end.
                                  t.putRecord(kTable, row,
                                              PreferencesStore::Transaction::Placement::InPlace);
                              });
                              // The lifestyle draft follows, on the same worker, so it lands
                              // in the order of the saves; its outcome does not change the answer.
                              if (lifestyle)
                                  lifestyle->run(*store);
                              // Reached only after writeRow returned normally. With a telephone
                              // key the answer is thus true or an error; false comes only from the
                              // path without digits.
                              return true;
                          });
}

void DraftHearingStorage::loadAllDrafts(QObject *context, StoreCallback<QList<DraftHearing>> done)
{
    StoreJob::start<QList<DraftHearing>>(
        StoreQueues::drafts(), context, std::move(done), [store = &PreferencesStore::instance()] {
            QList<DraftHearing> drafts;
            // Shared by reading and parsing, so either failure carries the same text.
            const QString unreadable = kReadFailedMessage.toString();
            RecordRows::readRows(*store, kTable, unreadable, [&](const QList<StoredRecord> &rows) {
                drafts = RecordRows::parse<DraftHearing>(rows, unreadable);
            });
            sortNewestFirst(drafts);
            return drafts;
        });
}

void DraftHearingStorage::listRows(QObject *context, StoreCallback<QList<StoredRecord>> done)
{
    StoreJob::start<QList<StoredRecord>>(StoreQueues::drafts(), context, std::move(done),
                                         [store = &PreferencesStore::instance()] {
                                             return RecordRows::readColumns(*store, kTable,
                                                                            kReadFailedMessage.toString());
                                         });
}

void DraftHearingStorage::loadDraft(const QString &phoneKey, QObject *context,
                                    StoreCallback<std::optional<DraftHearing>> done)
{
    // The key is passed on as given, unlike in deleteByPhone. A caller holding typed text must run
    // normalizePhone first, or "090-1234" is looked up with its hyphen.
    StoreJob::start<std::optional<DraftHearing>>(
        StoreQueues::drafts(), context, std::move(done), [store = &PreferencesStore::instance(), phoneKey] {
            return RecordRows::load<DraftHearing>(*store, kTable, phoneKey, kReadFailedMessage.toString());
        });
}

void DraftHearingStorage::searchByPhoneLast4(const QString &text, QObject *context,
                                             StoreCallback<QList<DraftHearing>> done)
{
    const QString digits = normalizePhone(text);
    // The count is taken after normalising: "12-34" searches for 1234, while "123" and "12345"
    // both give the empty list.
    if (digits.size() != kSearchDigits) {
        StoreReply::post(context, std::move(done), StoreResult<QList<DraftHearing>>(QList<DraftHearing>()));
        return;
    }
    StoreJob::start<QList<DraftHearing>>(
        StoreQueues::drafts(), context, std::move(done), [store = &PreferencesStore::instance(), digits] {
            QList<DraftHearing> drafts;
            RecordRows::readRows(*store, kTable, kReadFailedMessage.toString(),
                                 [&drafts, &digits](const QList<StoredRecord> &rows) {
                                     // Every draft must read; matching goes by the stored
                                     // key, not the number inside the record.
                                     const QList<DraftHearing> all = RecordRows::parse<DraftHearing>(rows, kReadFailedMessage.toString());
                                     // One index serves both lists, which relies on parse
                                     // returning one draft per row in the same order. Skipping a
                                     // row there would pair keys with the wrong drafts.
                                     for (qsizetype i = 0; i < rows.size(); ++i) {
                                         // Stored keys are normalised too, so a key containing
                                         // hyphens or full-width digits still matches on its last
                                         // four digits.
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
    // The same reduction as in saveDraft, so a number typed with other separators or in full-width
    // digits still finds its row.
    const QString key = normalizePhone(phone);
    // Saving never writes a row under an empty key, so there is nothing to remove and the request
    // counts as done.
    if (key.isEmpty()) {
        StoreReply::post(context, std::move(done), StoreResult<void>::success());
        return;
    }
    StoreJob::start<void>(StoreQueues::drafts(), context, std::move(done), [store = &PreferencesStore::instance(), key] {
        writeRow(*store, key, [&key](PreferencesStore::Transaction &t) { t.removeRecords(kTable, key); });
    });
}
