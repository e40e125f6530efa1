#pragma once

#include "utils/local_date_time.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

class HearingFormData;

// "保存する" of the confirmation page, as one piece: stores the record as a
// saved hearing (a new one, or the one being edited, replaced), then clears
// the interview's lifestyle draft (errors ignored) and deletes its telephone
// draft. It turns the stores' errors into the message the page shows.
//
// One action per page: once the hearing has been stored, a retry after a
// later step failed replaces that same entry (same identifier and creation
// time) instead of storing the interview a second time.
class HearingSaveAction final
{
public:
    static constexpr QStringView kReadFailedMessage =
        u"保存済みの回答を読み込めませんでした。既存の内容を守るため保存を中止しました。";
    static constexpr QStringView kSaveFailedMessage = u"保存に失敗しました";

    struct Outcome
    {
        bool stored = false;
        // The message to show when not stored.
        QString message;
        // The record was a saved hearing being edited.
        bool update = false;
        // The saved hearing's creation time (the PDF is dated from it).
        LocalDateTime createdAt;
    };

    HearingSaveAction() = default;
    // A save still running keeps going, and tells nobody.
    ~HearingSaveAction() { *m_alive = false; }
    Q_DISABLE_COPY_MOVE(HearingSaveAction)

    // Stores `record` as it is now. The stores' steps run to completion even
    // when `context` goes away meanwhile; `done` runs afterwards on the
    // calling thread, and only while `context` exists.
    void save(QObject *context, const HearingFormData &record, std::function<void(Outcome)> done);

    bool hasStored() const { return m_storedId.has_value(); }

private:
    std::optional<QString> m_storedId;
    std::optional<LocalDateTime> m_storedCreatedAt;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
