#pragma once

#include "app_export.h"
#include "interview/lifestyle_intro_host.h"
#include "models/interview_step.h"
#include "widgets/page_scaffold.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

class HearingFormData;
class InputTextEdit;
class LifestyleIntroController;
class LifestyleStep;
class SnackBar;
class StatusLine;

// The lifestyle reflection page: the first page of a new interview and the
// editor of a record's lifestyle reflection, six steps from the opening
// question to the story. The logic lives in LifestyleIntroController; this
// view keeps the frame around the step (stage, buttons, status), shows the
// step the flow is on as a LifestyleStep widget, and asks the host's
// questions.
//
// Closes with true after a successful save, with no value when the user turns
// back before the page was ready, or returns to the first page ("保存してあと
// で続ける").
class POLANICA_APP_EXPORT LifestyleIntroScreen final : public PageScaffold, private LifestyleIntroHost
{
    Q_OBJECT

public:
    // Builds the basic information page for the record; the page is pushed
    // at the end of the last step in normal mode.
    using PageFactory = std::function<QWidget *(HearingFormData &record)>;

    // `record` is shared with the caller and edited in place; it must outlive
    // the page. `callerStage` is the stage its drafts record in return mode.
    LifestyleIntroScreen(HearingFormData &record, bool returnToCaller = false,
                         const QString &callerStage = InterviewSteps::basicInfo.idText(), QWidget *parent = nullptr);
    ~LifestyleIntroScreen() override;
    Q_DISABLE_COPY_MOVE(LifestyleIntroScreen)

    // Replaces the page pushed at the end of the last step, by default the
    // interview's basic information page; an empty factory restores that.
    static void setBasicInfoPageFactory(PageFactory factory);

    LifestyleIntroController *controller() const { return m_controller; }

    // Closing interception: true when the page may close now. While it is
    // ready and has not been left through its own buttons it refuses, and
    // saves and leaves by itself instead.
    bool requestClose();

    // The step's field, ready for typing, with its question in sight; on a
    // step without one, the first control as on every page; back from a
    // family entry, that entry's "見直す".
    void focusFirstControl() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    QWidget *firstFocus() const override;

private:
    // LifestyleIntroHost
    bool isPageMounted() const override;
    void confirmReplaceDraft(std::function<void(bool)> answer) override;
    void confirmSuggestions(const QStringList &lines, std::function<void(bool)> answer) override;
    void confirmRegenerate(std::function<void(bool)> answer) override;
    void askStoryText(const QString &story, std::function<void(std::optional<QString>)> answer) override;
    void showHobbyRemoved(std::function<void()> undo) override;
    void openBasicInfo(std::function<void()> closed) override;
    void closePage(std::optional<bool> result) override;
    void closeToFirstPage() override;

    void _buildFrame();
    void _showState();
    void _refreshFrame();
    void _rebuildStep();
    void _refreshAnswers();
    void _scheduleFocus();

    HearingFormData &m_record;
    LifestyleIntroController *m_controller;

    QWidget *m_column = nullptr;
    QLabel *m_stageLabel = nullptr;
    QWidget *m_stepHolder = nullptr;
    QVBoxLayout *m_stepLayout = nullptr;
    QPointer<LifestyleStep> m_stepContent;
    QPushButton *m_primary = nullptr;
    QPushButton *m_skip = nullptr;
    QPushButton *m_leave = nullptr;
    StatusLine *m_status = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_backToTop = nullptr;
    QList<QPointer<SnackBar>> m_snackBars;
    // The family entry the step on show edits, and the one whose editing
    // the step on show has just ended.
    QString m_editedHobbyId;
    QString m_returnedFromHobbyId;
};
