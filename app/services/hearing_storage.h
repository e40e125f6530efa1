#pragma once

#include "models/saved_hearing.h"
#include "preferences_change.h"
#include "store_result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

class PreferencesStore;

// The list of finished interviews, kept as one JSON array under
// "saved_hearings_json_v1" in insertion order. Nothing is cached: every
// operation reads the stored text again. A stored list that cannot be read is
// never overwritten: every operation then fails with FormatError
// (kReadFailedMessage) and writes nothing.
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
    // Stores `hearing` at the end, replacing any stored interview with its id.
    void upsert(const SavedHearing &hearing, QObject *context = nullptr, StoreCallback<void> done = {});
    // Removes every stored interview with this id; rewrites the list even when
    // there was none. ("delete" itself is a keyword.)
    void remove(const QString &id, QObject *context = nullptr, StoreCallback<void> done = {});

private:
    HearingStorage() = default;
    Q_DISABLE_COPY_MOVE(HearingStorage)

    // The stored list; throws FormatError when it cannot be read.
    static QList<SavedHearing> _parse(const std::optional<QByteArray> &text);
    static PreferencesChange _persist(const QList<SavedHearing> &list);
    // Runs `edit` on the stored list inside one update and writes the result.
    template <typename Edit>
    static void _update(PreferencesStore &store, Edit edit);
};
