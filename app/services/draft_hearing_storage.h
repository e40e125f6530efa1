#pragma once

#include "models/draft_hearing.h"
#include "preferences_store.h"
#include "store_result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

class HearingFormData;

// Unfinished interviews kept under the digits of the customer's telephone
// number, one row each (RecordTable::PhoneDrafts): a new number appended at
// the end, a known one replaced in place. Read together under
// "hearing_drafts_by_phone_v1" they give the JSON object of numbers and
// DraftHearing objects; that object stored as one text (by an earlier
// version, or restored) is moved into rows by the first operation. What
// cannot be read is never overwritten: a stored text or draft that does not
// read fails every operation that reads it or would replace it with
// FormatError (kReadFailedMessage), and nothing is written.
//
// Operations run one at a time, in call order, on the drafts' worker
// (StoreQueues::drafts, shared with the lifestyle draft store): the UI thread
// only starts them. Their outcome is handed to the callback as StoreResult
// describes. Every operation that writes reads and writes in one update of the
// preferences store, so a save by another copy of the program in between is
// never lost; when the update is refused (another copy held the store too
// long), StateError (kWriteFailedMessage).
class DraftHearingStorage final
{
public:
    static constexpr QStringView kStorageKey = u"hearing_drafts_by_phone_v1";
    static constexpr QStringView kReadFailedMessage =
        u"一時保存の回答を読み込めませんでした。既存の内容を守るため、保存を中止しました。";
    static constexpr QStringView kWriteFailedMessage = u"一時保存の回答を書き込めませんでした";

    static DraftHearingStorage &instance();

    // The ASCII digits of a telephone number, full-width digits included;
    // everything else is dropped.
    static QString normalizePhone(QStringView text);

    // true when a telephone-keyed draft was written. Without any digits in the
    // number: the lifestyle draft store's result when the lifestyle reflection
    // was started, else false with nothing written. A started reflection is
    // also saved as the lifestyle draft next to a telephone-keyed draft (its
    // outcome then does not count). The lifestyle draft of another interview
    // is never replaced when it is that interview's only copy. May give the
    // reflection a session id. The drafts' texts are taken from the record
    // during the call; later edits of the record do not reach this save.
    void saveDraft(HearingFormData &record, const QString &step, QObject *context, StoreCallback<bool> done);
    // Every draft, newest first; FormatError when one does not read.
    void loadAllDrafts(QObject *context, StoreCallback<QList<DraftHearing>> done);
    // Every draft's list columns, in stored order, without its record
    // (StoredRecord::json stays empty).
    void listRows(QObject *context, StoreCallback<QList<StoredRecord>> done);
    // The draft stored under the number `phoneKey`, or none; FormatError when
    // it does not read.
    void loadDraft(const QString &phoneKey, QObject *context, StoreCallback<std::optional<DraftHearing>> done);
    // The drafts whose stored number ends with the four digits of `text`,
    // newest first; no digits but four gives an empty list without reading.
    void searchByPhoneLast4(const QString &text, QObject *context, StoreCallback<QList<DraftHearing>> done);
    // Removes the draft of that number; a number without digits does nothing.
    void deleteByPhone(const QString &phone, QObject *context = nullptr, StoreCallback<void> done = {});

private:
    DraftHearingStorage() = default;
    Q_DISABLE_COPY_MOVE(DraftHearingStorage)
};
