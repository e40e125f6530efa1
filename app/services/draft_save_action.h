#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>

class HearingFormData;

// The draft save behind every input page's "一時保存してトップへ" button. It
// turns the stores' errors into the message the page shows; the page only
// shows what it gets back.
class DraftSaveAction final
{
public:
    DraftSaveAction() = delete;

    static constexpr QStringView kPhoneNeededMessage = u"電話番号を入力すると一時保存できます（再開は下4桁）";
    static constexpr QStringView kSaveFailedMessage =
        u"一時保存できませんでした。入力内容を残したまま、もう一度お試しください。";

    struct Outcome
    {
        enum class Kind {
            Saved, // a draft was stored: offer the PDF, then go home
            NothingSaved, // no digits and no lifestyle draft written: stay
            Failed, // nothing stored because of an error: stay
        };
        Kind kind = Kind::Failed;
        // The transient message to show: kPhoneNeededMessage for NothingSaved,
        // the read-failure text of the draft store or kSaveFailedMessage for
        // Failed; empty for Saved.
        QString message;
    };

    // Saves `record` as a draft from the page of `step`. `done` runs later on
    // the calling thread, and only while `context` (the page) exists.
    static void save(QObject *context, HearingFormData &record, const QString &step,
                     std::function<void(Outcome)> done);
};
