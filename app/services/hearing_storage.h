#pragma once

#include "models/saved_hearing.h"
#include "preferences_store.h"
#include "store_result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>


// The finished interviews, one row each in stored order (RecordTable::
// SavedHearings); read together under "saved_hearings_json_v1" they give the
// JSON array of the list. A list stored as that one text (by an earlier
// version, or restored) is moved into rows by the first operation. Nothing is
// cached: every operation reads the store again. What cannot be read is never
// overwritten: a stored text or record that does not read fails every
// operation that would replace it (and loadAll) with FormatError
// (kReadFailedMessage), and nothing is written.
//
// Operations run one at a time, in call order, on the store's worker
// (StoreQueues::savedHearings): the UI thread only starts them. Their outcome
// is handed to the callback as StoreResult describes. Every operation that
// writes reads and writes in one update of the preferences store, so a save
// by another copy of the program in between is never lost; when the update is
// refused (another copy held the store too long), StateError
// (kWriteFailedMessage). Errors of the preferences store itself
// (PreferencesStoreError) are passed on unchanged.
class HearingStorage final
{
public:
    static constexpr QStringView kStorageKey = u"saved_hearings_json_v1";
    static constexpr QStringView kReadFailedMessage =
        u"保存済みの回答を読み込めませんでした。既存の内容を守るため、保存を中止しました。";
    static constexpr QStringView kWriteFailedMessage = u"保存済みの回答を書き込めませんでした";

    static HearingStorage &instance();

    // Every stored interview, in stored order.
    void loadAll(QObject *context, StoreCallback<QList<SavedHearing>> done);
    // Every stored interview's list columns, in stored order, without its
    // record (StoredRecord::json stays empty).
    void listRows(QObject *context, StoreCallback<QList<StoredRecord>> done);
    // The interview stored under `id`, or none; FormatError when it does not read.
    void load(const QString &id, QObject *context, StoreCallback<std::optional<SavedHearing>> done);
    // Stores `hearing` at the end, replacing any stored interview with its id.
    void upsert(const SavedHearing &hearing, QObject *context = nullptr, StoreCallback<void> done = {});
    // Removes every stored interview with this id; rewrites the list even when
    // there was none. ("delete" itself is a keyword.)
    void remove(const QString &id, QObject *context = nullptr, StoreCallback<void> done = {});

private:
    HearingStorage() = default;
    Q_DISABLE_COPY_MOVE(HearingStorage)
};
