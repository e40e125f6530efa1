/*
 * Shows the lifestyle questions one step at a time inside a fixed frame of stage label, buttons
 * and status line. The controller owns the flow and the answers: clicks go to it, and its signals
 * come back to rebuild the step, refresh the fields in place or update the frame. The page is also
 * the controller's host and carries out what it asks for, such as dialogs, the undo offer and
 * navigation. Questions to the user do not block; their result arrives later through the function
 * passed in.
 */
#include "lifestyle_intro_screen.h"

#include "interview_router.h"
#include "lifestyle_family_step.h"
#include "lifestyle_hobby_enjoyment_step.h"
#include "lifestyle_hobby_text_step.h"
#include "lifestyle_hobby_who_step.h"
#include "lifestyle_opening_step.h"
#include "lifestyle_question_step.h"
#include "lifestyle_story_step.h"
#include "interview/lifestyle_intro_controller.h"
#include "models/hearing_form_data.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"
#include "widgets/app_bar.h"
#include "widgets/app_buttons.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text.h"
#include "widgets/focus_navigator.h"
#include "widgets/input_text_edit.h"
#include "widgets/navigation_stack.h"
#include "widgets/snack_bar.h"
#include "widgets/status_line.h"
#include "widgets/text_edit_line_range.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBlockGap = LifestyleStep::kBlockGap;
constexpr int kLineGap = LifestyleStep::kLineGap;
constexpr int kStoryFieldWidth = 580;

// One factory shared by every lifestyle page in the process, created on first use. It is returned
// by reference so that setBasicInfoPageFactory can replace it in place.
LifestyleIntroScreen::PageFactory &basicInfoFactory()
{
    static LifestyleIntroScreen::PageFactory factory = &InterviewRouter::basicInfo;
    return factory;
}

} // namespace

LifestyleIntroScreen::LifestyleIntroScreen(HearingFormData &record, bool returnToCaller, const QString &callerStage,
                                           QWidget *parent)
    : PageScaffold(u"楽しみな暮らし"_s, Margins::Input, parent)
    , m_record(record)
    , m_controller(new LifestyleIntroController(record, returnToCaller, callerStage, *this, this))
{
    setObjectName(u"lifestyleIntroScreen"_s);
    setProperty("pageRole", u"page"_s);
    setFocusPolicy(Qt::ClickFocus);
    // Needs the controller already made, since the buttons connect to it and the status line reads
    // its text.
    _buildFrame();

    // The arrow must not close the page by itself: the controller decides whether back means an
    // earlier step or leaving.
    appBar()->setClosesPageOnBack(false);
    connect(appBar(), &AppBar::backClicked, m_controller, &LifestyleIntroController::back);

    connect(m_controller, &LifestyleIntroController::readyChanged, this, &LifestyleIntroScreen::_showState);
    connect(m_controller, &LifestyleIntroController::busyChanged, this, &LifestyleIntroScreen::_refreshFrame);
    connect(m_controller, &LifestyleIntroController::statusTextChanged, m_status,
            [this](const QString &text) { m_status->setText(text); });
    // A new step starts at the top of the page, whereas contentChanged below rebuilds the same
    // step and leaves the scroll position alone.
    connect(m_controller, &LifestyleIntroController::stepChanged, this, [this] {
        _rebuildStep();
        scrollArea()->verticalScrollBar()->setValue(0);
    });
    connect(m_controller, &LifestyleIntroController::contentChanged, this, &LifestyleIntroScreen::_rebuildStep);
    // Answers are refreshed inside the existing widgets, so the field being typed in is not
    // replaced.
    connect(m_controller, &LifestyleIntroController::answersChanged, this,
            &LifestyleIntroScreen::_refreshAnswers);

    // Puts the frame into its not-ready state before preparation starts. prepare comes after all
    // connections, so no signal it sends is missed, even one sent before it returns.
    _showState();
    m_controller->prepare();
}

LifestyleIntroScreen::~LifestyleIntroScreen()
{
    // The controller calls back into this object as its host; it goes first,
    // while that part of the page still exists.
    delete m_controller;
    // Deleting the controller also took it off the page's list of children, so it is not deleted
    // twice. The step widgets are destroyed later, with the base class, so their destructors must
    // not use the controller.
    m_controller = nullptr;
    // The undo offers are about this page's entries and go with it.
    for (const QPointer<SnackBar> &bar : std::as_const(m_snackBars)) {
        // A bar that is already gone has turned its QPointer null and is skipped.
        if (bar)
            bar->dismiss();
    }
}

void LifestyleIntroScreen::setBasicInfoPageFactory(PageFactory factory)
{
    // An empty factory restores the router's page, so a replacement can be undone by passing
    // nothing.
    basicInfoFactory() = factory ? std::move(factory) : PageFactory(&InterviewRouter::basicInfo);
}

// ---- frame -----------------------------------------------------------------

void LifestyleIntroScreen::_buildFrame()
{
    QVBoxLayout *columnLayout = nullptr;
    m_column = LifestyleStep::column(this, 0, &columnLayout);
    m_column->setObjectName(u"lifestyle-column"_s);
    contentLayout()->addWidget(m_column);

    m_stageLabel = AppText::label(QString(), AppTypography::labelLarge, AppColors::primary, m_column);
    m_stageLabel->setObjectName(u"lifestyle-stage"_s);
    columnLayout->addWidget(m_stageLabel);
    columnLayout->addSpacing(kLineGap);

    // A lasting slot for the current step. Only its content is exchanged, so the buttons and the
    // status line around it survive each change of step.
    m_stepHolder = LifestyleStep::column(m_column, 0, &m_stepLayout);
    columnLayout->addWidget(m_stepHolder);
    columnLayout->addSpacing(28);

    m_primary = AppButtons::filled(QString(), m_column);
    m_primary->setObjectName(u"lifestyle-next"_s);
    // The controller is the context object, so the connection ends when the destructor deletes it.
    // The lambda also keeps the bool carried by clicked from reaching next as an argument.
    connect(m_primary, &QPushButton::clicked, m_controller, [this] { m_controller->next(); });
    columnLayout->addWidget(m_primary);
    columnLayout->addSpacing(kLineGap);

    m_skip = AppButtons::text(u"あとで考える"_s, m_column);
    m_skip->setObjectName(u"lifestyle-skip"_s);
    // Same path as the filled button, but with true to mark the question as passed over.
    connect(m_skip, &QPushButton::clicked, m_controller, [this] { m_controller->next(true); });
    columnLayout->addWidget(m_skip, 0, Qt::AlignHCenter);
    columnLayout->addSpacing(kLineGap);

    m_leave = AppButtons::outlined(u"保存してあとで続ける"_s, m_column);
    m_leave->setObjectName(u"lifestyle-leave"_s);
    connect(m_leave, &QPushButton::clicked, m_controller, [this] { m_controller->leave(true); });
    columnLayout->addWidget(m_leave);
    columnLayout->addSpacing(kBlockGap);

    m_status = new StatusLine(m_column);
    m_status->setObjectName(u"lifestyle-status"_s);
    m_status->setFont(AppTypography::font(AppTypography::bodyMedium));
    QPalette statusColors = m_status->palette();
    statusColors.setColor(QPalette::WindowText, AppColors::color(AppColors::onSurfaceVariant));
    m_status->setPalette(statusColors);
    m_status->setAlignment(Qt::AlignHCenter);
    // Later texts arrive by signal; this one covers whatever was set before the connection
    // existed.
    m_status->setText(m_controller->statusText());
    columnLayout->addWidget(m_status);
    columnLayout->addSpacing(4);

    m_note = AppText::label(u"この端末に保存します。あとから回答を追加・変更できます。"_s, AppTypography::bodySmall,
                            AppColors::onSurfaceVariant, m_column);
    m_note->setObjectName(u"lifestyle-note"_s);
    m_note->setAlignment(Qt::AlignHCenter);
    columnLayout->addWidget(m_note);

    // The way out while the page is not ready, when the other buttons are hidden; _showState swaps
    // them.
    m_backToTop = AppButtons::text(u"トップへ戻る"_s, m_column);
    m_backToTop->setObjectName(u"lifestyle-back-to-top"_s);
    connect(m_backToTop, &QPushButton::clicked, m_controller, &LifestyleIntroController::returnWithoutSaving);
    columnLayout->addSpacing(kLineGap);
    columnLayout->addWidget(m_backToTop, 0, Qt::AlignHCenter);
}

// Switches between two looks. Before the controller is ready only the status line and the button
// to the top remain; afterwards the step, its buttons and the note appear and that button goes.
// m_skip is missing here because it depends on the current step too, so _refreshFrame decides
// about it.
void LifestyleIntroScreen::_showState()
{
    const bool ready = m_controller->isReady();
    m_stageLabel->setVisible(ready);
    m_stepHolder->setVisible(ready);
    m_primary->setVisible(ready);
    m_leave->setVisible(ready);
    m_note->setVisible(ready);
    m_backToTop->setVisible(!ready);
    if (ready)
        _rebuildStep();
    _refreshFrame();
}

// Reads everything anew from the controller and keeps no state, so it can be called after any
// change and as often as needed. While the controller is busy the three step buttons are off,
// which stops a second action from starting through them.
void LifestyleIntroScreen::_refreshFrame()
{
    const bool ready = m_controller->isReady();
    appBar()->setTitle(m_controller->flow().title());
    LifestyleStep::setLabelText(m_stageLabel, m_controller->flow().stageLabel());
    m_primary->setText(m_controller->flow().primaryLabel());
    m_skip->setVisible(ready && m_controller->flow().showsSkip());
    const bool idle = !m_controller->isBusy();
    m_primary->setEnabled(idle);
    m_skip->setEnabled(idle);
    m_leave->setEnabled(idle);
    m_status->setText(m_controller->statusText());
}

void LifestyleIntroScreen::_rebuildStep()
{
    if (m_stepContent) {
        // The old step may hold the button whose click brought us here.
        m_stepLayout->removeWidget(m_stepContent);
        // deleteLater acts only once control is back in the event loop; until then the old step
        // would still be drawn beside the new one.
        m_stepContent->hide();
        m_stepContent->deleteLater();
    }

    LifestyleStep *content = nullptr;
    const LifestyleFlow &flow = m_controller->flow();
    const int step = flow.step();
    // Stores the entry edited now and yields the one edited before. Going from entry "a" back to
    // the cards gives editedBefore "a" and an empty m_editedHobbyId, so m_returnedFromHobbyId
    // becomes "a"; one more rebuild of the cards gives an empty text and clears it.
    const QString editedBefore = std::exchange(m_editedHobbyId, flow.editedHobby() ? flow.editedHobby()->id : QString());
    m_returnedFromHobbyId = step == LifestyleFlow::kFamilyStep && !flow.editedHobby() ? editedBefore : QString();
    // The order of the tests matters. The opening is picked out before the range of question
    // steps, and the family step without an edited entry before its sub-steps, which use
    // editedHobby() unchecked. Sub-step 0 asks who, 1 asks what, and any other asks about the
    // enjoyment; a step that matches nothing else shows the story.
    if (step == LifestyleFlow::kOpeningStep)
        content = new LifestyleOpeningStep(*m_controller);
    else if (step <= LifestyleFlow::kLastQuestionStep)
        content = new LifestyleQuestionStep(*m_controller, step);
    else if (step == LifestyleFlow::kFamilyStep && !flow.editedHobby())
        content = new LifestyleFamilyStep(*m_controller);
    else if (step == LifestyleFlow::kFamilyStep && flow.hobbyStep() == 0)
        content = new LifestyleHobbyWhoStep(*m_controller);
    else if (step == LifestyleFlow::kFamilyStep && flow.hobbyStep() == 1)
        content = new LifestyleHobbyTextStep(*m_controller);
    else if (step == LifestyleFlow::kFamilyStep)
        content = new LifestyleHobbyEnjoymentStep(*m_controller);
    else
        content = new LifestyleStoryStep(*m_controller);
    content->setObjectName(u"lifestyle-step-%1"_s.arg(step));
    m_stepContent = content;
    m_stepLayout->addWidget(content);
    // Shown at once rather than on the layout's next pass, so that the new
    // step is there as soon as the action that asked for it returns.
    content->show();
    _refreshFrame();
    // A page that is not on screen yet does not ask for the focus here.
    if (isVisible())
        _scheduleFocus();
}

void LifestyleIntroScreen::_scheduleFocus()
{
    // Once the new step is laid out and shown, whatever had the focus (it
    // may have gone with the old step).
    requestFirstFocus(Taking::Always);
}

// Picks the first text field of the step, if it has one. The family cards have none, so after an
// entry is closed the focus goes to that entry's edit button; if the entry was removed, the search
// finds nothing and the base class chooses.
QWidget *LifestyleIntroScreen::firstFocus() const
{
    if (m_stepContent && m_stepContent->isVisible()) {
        if (auto *field = m_stepContent->findChild<InputTextEdit *>())
            return field;
        if (!m_returnedFromHobbyId.isEmpty()) {
            if (auto *edit = m_stepContent->findChild<QPushButton *>(u"hobby-edit-"_s + m_returnedFromHobbyId))
                return edit;
        }
    }
    return PageScaffold::firstFocus();
}

void LifestyleIntroScreen::focusFirstControl()
{
    QWidget *target = firstFocus();
    auto *field = qobject_cast<InputTextEdit *>(target);
    if (!field) {
        PageScaffold::focusFirstControl();
        return;
    }
    // The cursor goes behind the existing answer, so that typing continues it.
    field->moveCursor(QTextCursor::End);
    field->setFocus(Qt::OtherFocusReason);
    // The question stays in sight with its field, however long the earlier
    // answer above them.
    if (auto *question = m_stepContent->findChild<QLabel *>(u"lifestyle-question"_s))
        FocusNavigator::ensureVisible(question, field);
}

void LifestyleIntroScreen::_refreshAnswers()
{
    if (m_stepContent)
        m_stepContent->refresh();
}

// ---- closing -----------------------------------------------------------------

bool LifestyleIntroScreen::requestClose()
{
    // The controller decides: false keeps the page open. closeEvent asks the same question, so
    // closing by window and by navigation follow one rule.
    return m_controller->requestClose();
}

void LifestyleIntroScreen::closeEvent(QCloseEvent *event)
{
    if (requestClose())
        event->accept();
    else
        event->ignore();
}

// ---- host --------------------------------------------------------------------

bool LifestyleIntroScreen::isPageMounted() const
{
    return NavigationStack::isMounted(this);
}

void LifestyleIntroScreen::confirmReplaceDraft(std::function<void(bool)> answer)
{
    // Only the filled button, with result 1, counts as consent to replace the draft; any other
    // result answers false and leaves the decision to keep it.
    AppDialog::showMessage(this, u"この端末に下書きがあります"_s,
                           u"新しく始めると、この端末の下書きを置き換えます。前回の内容を続ける場合はトップへ戻ってください。"_s,
                           {{u"トップへ戻る"_s, AppDialog::ButtonKind::Text, 0},
                            {u"新しく始める"_s, AppDialog::ButtonKind::Filled, 1}},
                           true, this, [answer = std::move(answer)](int result) { answer(result == 1); })
            ->setObjectName(u"lifestyle-conflict-dialog"_s);
}

void LifestyleIntroScreen::confirmSuggestions(const QStringList &lines, std::function<void(bool)> answer)
{
    auto *dialog = new AppDialog(this);
    dialog->setObjectName(u"lifestyle-suggestions-dialog"_s);
    dialog->setTitle(u"書いていただいた内容の確認"_s);
    QVBoxLayout *layout = nullptr;
    QWidget *body = LifestyleStep::column(nullptr, 6, &layout);
    layout->addWidget(AppText::heading(u"この内容を引き継ぐと、同じ質問を省略できます。"_s, AppTypography::bodyMedium,
                                       AppColors::onSurfaceVariant));
    layout->addSpacing(6);
    for (const QString &line : lines) {
        QLabel *label = AppText::label(line, AppTypography::bodyLarge, AppColors::onSurface);
        label->setObjectName(u"lifestyle-suggestion"_s);
        layout->addWidget(label);
    }
    dialog->setContentWidget(body);
    // The values match those of QDialog, where a rejected dialog ends with 0. Dismissing it
    // therefore counts as declining the suggestions, just like this button.
    dialog->addButton(u"自分で整理する"_s, AppDialog::ButtonKind::Text, 0);
    dialog->addButton(u"この内容を使う"_s, AppDialog::ButtonKind::Filled, 1);
    // open returns at once, so the answer is moved into the connection to outlive this call. The
    // page may have left the stack while the dialog was up; then the answer is dropped, so the
    // controller does not act for a closed page.
    connect(dialog, &QDialog::finished, this, [this, answer = std::move(answer)](int result) {
        if (isPageMounted())
            answer(result == 1);
    });
    dialog->open();
}

void LifestyleIntroScreen::confirmRegenerate(std::function<void(bool)> answer)
{
    AppDialog::showMessage(this, u"回答から作り直しますか？"_s,
                           u"ご自身で直した文章を、現在の回答から作る文章に置き換えます。"_s,
                           {{u"今の文章を残す"_s, AppDialog::ButtonKind::Text, 0},
                            {u"作り直す"_s, AppDialog::ButtonKind::Filled, 1}},
                           true, this, [answer = std::move(answer)](int result) { answer(result == 1); })
            ->setObjectName(u"lifestyle-regenerate-dialog"_s);
}

void LifestyleIntroScreen::askStoryText(const QString &story, std::function<void(std::optional<QString>)> answer)
{
    auto *dialog = new AppDialog(this);
    dialog->setObjectName(u"lifestyle-edit-story-dialog"_s);
    dialog->setTitle(u"暮らしの文章を直す"_s);
    auto *field = new InputTextEdit(5);
    field->setObjectName(u"lifestyle-story-field"_s);
    field->setProperty("variant", u"field"_s);
    field->setFont(AppTypography::font(AppTypography::input));
    field->setFixedWidth(kStoryFieldWidth);
    field->setTextFromCode(story);
    field->moveCursor(QTextCursor::End);
    new TextEditLineRange(field, 5, 12);
    dialog->setContentWidget(field);
    // 580 for the field plus 48 around it makes a dialog 628 wide. The field's width is fixed, so
    // both follow kStoryFieldWidth.
    dialog->setDialogWidth(kStoryFieldWidth + 48);
    dialog->addButton(u"キャンセル"_s, AppDialog::ButtonKind::Text, 0);
    dialog->addButton(u"この文章にする"_s, AppDialog::ButtonKind::Filled, 1);
    connect(dialog, &QDialog::finished, this, [this, field, answer = std::move(answer)](int result) {
        if (!isPageMounted())
            return;
        // No value means the edit was cancelled, while an empty text is a real answer: the user
        // accepted a story with nothing in it.
        answer(result == 1 ? std::optional<QString>(field->toPlainText()) : std::nullopt);
    });
    dialog->open();
    // Set after open, so that the field has the focus whatever the dialog chose on being shown.
    field->setFocus();
}

void LifestyleIntroScreen::showHobbyRemoved(std::function<void()> undo)
{
    // The bar has no time limit, and its undo function belongs to this page. It is therefore
    // remembered below for the destructor to dismiss.
    SnackBar *bar = SnackBar::showMessage(this, u"入力欄を取り除きました"_s,
                                          SnackBar::Action{u"元に戻す"_s, this, std::move(undo)},
                                          SnackBar::kUntilDismissed);
    bar->setObjectName(u"lifestyle-removed-snack"_s);
    m_snackBars.append(bar);
}

void LifestyleIntroScreen::openBasicInfo(std::function<void()> closed)
{
    NavigationStack *stack = NavigationStack::of(this);
    QWidget *page = basicInfoFactory() ? basicInfoFactory()(m_record) : nullptr;
    // Covers both failures: a page made without a stack to show it is deleted here, and deleting
    // null does nothing.
    if (!stack || !page) {
        // No page to go to: the step ends here and the page stays.
        delete page;
        // Deferred to the event loop, so the caller has finished its own work before closed runs,
        // much as when a real page closes later. With this page as context, the call is dropped if
        // the page is destroyed first.
        QTimer::singleShot(0, this, [closed = std::move(closed)] { closed(); });
        return;
    }
    // The next page's result is ignored; only the fact that it closed matters.
    stack->push(page, this, [closed = std::move(closed)](const QVariant &) { closed(); });
}

void LifestyleIntroScreen::closePage(std::optional<bool> result)
{
    // No result becomes an invalid QVariant, so the page below can tell it from an explicit false.
    const QVariant value = result ? QVariant(*result) : QVariant();
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->close(this, value);
    else
        hide();
}

void LifestyleIntroScreen::closeToFirstPage()
{
    // Outside a navigation stack there is no first page to return to, so the page just hides, as
    // in closePage.
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->closeToFirst();
    else
        hide();
}
