#pragma once

#include "lifestyle_flow.h"
#include "models/interview_step.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <type_traits>

class HearingFormData;
class LifestyleIntroHost;

// The lifestyle reflection page without widgets: the start-up check, the
// draft saved after every change, the questions asked through the host, and
// the steps of its `LifestyleFlow` told to the view.
//
// The view shows the state and forwards the user's actions; everything that
// needs a dialog or navigation goes through the injected host. Asynchronous
// answers (store callbacks, dialogs, the basic information page closing)
// are dropped once the page is gone: after the controller asked the host to
// close it, after detach(), or when the controller itself was destroyed.
class LifestyleIntroController final : public QObject
{
    Q_OBJECT

public:
    static constexpr QStringView kStatusInitial = u"この端末に下書きを保存できます";
    static constexpr QStringView kStatusSaving = u"下書きを保存中…";
    static constexpr QStringView kStatusSaved = u"この端末に下書きを保存しました";
    static constexpr QStringView kStatusSaveFailed =
            u"保存できませんでした。入力内容をコピーしてから、もう一度お試しください。";
    static constexpr QStringView kStatusLoadFailed =
            u"下書きを読み込めませんでした。トップへ戻って再度お試しください。";

    // The draft stage while working on this page in normal mode, and the one
    // recorded when it hands over to basic information.
    static constexpr QStringView kLifestyleStage = InterviewSteps::lifestyle.id;
    static constexpr QStringView kBasicInfoStage = InterviewSteps::basicInfo.id;

    // `record` is shared with the caller and edited in place; it must outlive
    // the controller. `callerStage` is the stage recorded in return mode.
    LifestyleIntroController(HearingFormData &record, bool returnToCaller, QString callerStage,
                             LifestyleIntroHost &host, QObject *parent = nullptr);
    ~LifestyleIntroController() override;
    Q_DISABLE_COPY_MOVE(LifestyleIntroController)

    // The start-up check; call once, after connecting to the signals.
    void prepare();
    // The page went away by other means (a page below closed it): nothing
    // else runs from now on.
    void detach();

    HearingFormData &record() { return m_record; }
    const LifestyleReflection &reflection() const;
    bool isReturnMode() const { return m_returnToCaller; }
    const QString &callerStage() const { return m_callerStage; }

    bool isReady() const { return m_ready; }
    bool isBusy() const { return m_busy; }
    bool isLeavingAllowed() const { return m_leavingAllowed; }
    // Still on its navigation stack, and not closed by this controller.
    bool isMounted() const;
    const QString &statusText() const { return m_status; }
    int chipRevision() const { return m_chipRevision; }

    // The steps and their texts.
    const LifestyleFlow &flow() const { return m_flow; }
    // The answer field's identifying key on steps 1 to 3.
    QString answerFieldKey(int step) const;

    // Closing interception: true when the page may close now. Otherwise the
    // page stays and leave() runs instead.
    bool requestClose();
    // The "トップへ戻る" button shown before the page is ready.
    void returnWithoutSaving();

    // The two forward buttons, the back arrow and "保存してあとで続ける".
    void next(bool skip = false);
    void back();
    void leave(bool home = false, bool saved = false);

    // Typing: the model follows each keystroke, then the draft is saved.
    void setOpening(const QString &text);
    void setAnswer(const QString &key, const QString &text);
    // "先ほどの回答を使って次へ" on steps 1 to 3.
    void useOpeningForAnswer();
    void toggleCompanion(const QString &chip);

    void addHobby();
    void editHobby(const QString &id);
    void removeHobby(const QString &id);
    void setHobbyPerson(const QString &person);
    void setHobbyNickname(const QString &text);
    void setHobbyByFamily(bool byFamily);
    void setHobbyText(const QString &text);
    void setHobbyEnjoyment(const QString &text);
    // "最初に書いたことを使う" on the hobby sub-step.
    void useOpeningForHobby();

    void keepStory();
    void editStory();
    void regenerate();
    // "回答を見直す": back to the opening question.
    void reviewAnswers();

Q_SIGNALS:
    void readyChanged(bool ready);
    void busyChanged(bool busy);
    void statusTextChanged(const QString &text);
    // A new step: the view scrolls to the top and rebuilds the step.
    void stepChanged(int step);
    // The structure of the current step changed (a sub-step, the family list,
    // the story, a chip that rebuilds the companions field): rebuild it.
    void contentChanged();
    // Typed text changed the model: refresh what depends on it, never the
    // fields themselves.
    void answersChanged();

private:
    LifestyleReflection &_reflection();

    void _prepareDone();
    void _changed();
    void _save(const std::optional<QString> &stage = std::nullopt, std::function<void(bool)> done = {});
    // Saves a step the flow moved to and tells the view.
    void _stepped();
    void _moved(LifestyleFlow::Move move);
    void _finishStory();
    // The model changed by typing (`changed` from the flow): tell the view, save.
    void _answered(bool changed);
    void _endNext();
    void _regenerateNow();
    void _setReady(bool ready);
    void _setBusy(bool busy);
    void _setStatus(const QString &text);
    void _close(std::optional<bool> result);
    void _closeToFirstPage();
    // Wraps a continuation so that it only runs while the page is shown.
    template <typename... Args>
    std::function<void(Args...)> _whileMounted(std::type_identity_t<std::function<void(Args...)>> continuation);

    HearingFormData &m_record;
    LifestyleFlow m_flow;
    LifestyleIntroHost &m_host;
    const bool m_returnToCaller;
    const QString m_callerStage;
    QString m_status;
    int m_chipRevision = 0;
    bool m_ready = false;
    bool m_busy = false;
    bool m_leavingAllowed = false;
    bool m_mounted = true;
    bool m_prepared = false;
};
