/*
 * Lays out the start page and turns its buttons into pages pushed on the navigation stack. A new
 * interview or a resumed draft gets a fresh record on the heap, a page built on it, and a
 * hand-over of the record through adoptRecord() before the push; a null stack or page ends the
 * attempt. Resuming by phone runs through a dialog, a storage search and, with several hits, a
 * second dialog. The resume card is read on show and on window activation, and its rebuilt signal
 * leads to a new Tab order and a new check of the vertical fit.
 */
#include "home_screen.h"

#include "interview_router.h"
#include "lifestyle_resume_card.h"
#include "models/draft_hearing.h"
#include "models/hearing_form_data.h"
#include "models/interview_step.h"
#include "services/data_backup_service.h"
#include "services/draft_hearing_storage.h"
#include "services/preferences_store.h"
#include "theme/app_icons.h"
#include "utils/errors.h"
#include "utils/json.h"
#include "utils/text_util.h"
#include "widgets/app_buttons.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text.h"
#include "widgets/labeled_text_field.h"
#include "widgets/list_tile.h"
#include "widgets/message_dialog_width.h"
#include "widgets/navigation_stack.h"
#include "widgets/snack_bar.h"
#include "widgets/text_controller.h"
#include "widgets/touch_targets.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHouseIconSize = 96;
// The gaps above the start button (before the heading, the house, the lead
// and the button) and the house, at full size and tightened.
constexpr int kHeadGaps[] = {24, 18, 20, 40};
// Needs as many entries as kHeadGaps: the spacers are made from that table, and setCompact() reads
// either one by the spacer's index.
constexpr int kCompactHeadGaps[] = {8, 10, 12, 20};
constexpr int kCompactHouseIconSize = 56;
// Room kept below the last action when deciding whether it shows.
constexpr int kRoomBelowActions = 12;
constexpr int kChoiceDialogWidth = 420;

// Dialog results.
constexpr int kCancel = 0;
// QDialog::reject() also ends with 0, so a rejected dialog reads as cancelled. kResume and kOk may
// share 1 because they belong to different dialogs.
constexpr int kResume = 1;
constexpr int kOk = 1;
// The choice dialog closes with kFirstChoice + the index of the draft.
constexpr int kFirstChoice = 1;

const QString kWrongDigitsMessage = u"電話番号の下4桁を入力してください"_s;
const QString kUnreadableMessage = u"一時保存の回答を読み込めませんでした。保存データは変更していません。"_s;

// A scroll area as tall as its content, which scrolls only when the dialog
// around it is held to the window's height.
class FittingScrollArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // QScrollArea caps its own hint by the font height, which would make a long list scroll even
    // in a tall window. This one asks for the content's full size plus the frame on both sides.
    QSize sizeHint() const override
    {
        const QWidget *content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return {content->sizeHint().width() + frame, content->sizeHint().height() + frame};
    }
    // Lets the dialog squeeze the area below its content's height, which is when scrolling begins.
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// Falls back to the placeholder when the name is missing, is an object or array, or is blank after
// trimming, so an entry in the choice list has a title. Other scalars, such as a number, are shown
// as text.
QString customerNameOf(const DraftHearing &draft)
{
    const Json *name = JsonUtil::member(draft.basicInfo(), "customerName");
    if (!name || name->is_object() || name->is_array())
        return u"お名前未入力"_s;
    const QString trimmed = TextUtil::trimmed(JsonUtil::scalarText(*name));
    return trimmed.isEmpty() ? u"お名前未入力"_s : trimmed;
}

// Pads only the hour and minute to two digits: month 3, day 5, 9:07 ends in "3/5 09:07".
QString updatedAtText(const LocalDateTime &time)
{
    return u"%1/%2/%3 %4:%5"_s.arg(time.year())
        .arg(time.month())
        .arg(time.day())
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace

// Builds the widgets without reading a draft; the resume card stays unloaded until showEvent().
HomeScreen::HomeScreen(QWidget *parent)
    : PageScaffold(QString(), Margins::NoKeyboard, parent)
    , m_storage(DraftHearingStorage::instance())
    , m_startButton(AppButtons::filled(u"家づくりの希望を整理する"_s))
    , m_resumeByPhoneButton(AppButtons::outlined(u"電話番号の下4桁で再開"_s))
    , m_savedAnswersButton(AppButtons::outlined(u"保存した回答を見る・直す"_s))
{
    setObjectName(u"homeScreen"_s);

    QLabel *heading = AppText::label(u"ソラミネ"_s, AppTypography::headlineSmall);
    heading->setObjectName(u"homeHeading"_s);

    m_house = new QLabel;
    m_house->setObjectName(u"homeHouseIcon"_s);
    m_house->setAlignment(Qt::AlignCenter);
    m_house->setAccessibleName(u"住まい"_s);

    QLabel *lead = AppText::paragraph(u"質問に答えながら、家づくりの希望とこれからの暮らしを整理できます"_s,
                                      AppTypography::withSize(AppTypography::bodyLarge, 15),
                                      AppColors::onSurfaceVariant);
    lead->setObjectName(u"homeLead"_s);

    m_startButton->setObjectName(u"startInterviewButton"_s);
    m_resumeByPhoneButton->setObjectName(u"resumeByPhoneButton"_s);
    m_savedAnswersButton->setObjectName(u"openSavedAnswersButton"_s);
    AppButtons::setIcon(m_savedAnswersButton, AppIcons::folderOpen);

    QLabel *note = AppText::paragraph(u"名前や電話番号を入れる前でも、この端末に途中の回答を保存できます。\n"
                                      u"電話番号を入力したあとの一時保存は、下4桁でも再開できます。"_s,
                                      TextStyle{AppTypography::bodyMedium.pixelSize,
                                                AppTypography::bodyMedium.weight, 1.5},
                                      AppColors::onSurfaceVariant);
    note->setObjectName(u"homeNote"_s);

    m_resumeCard = new LifestyleResumeCard;
    _watchResumeCard();

    // The layout owns the spacers once they are added. The list keeps plain pointers to them, in
    // top-to-bottom order, so that setCompact() can resize them in place.
    for (const int gap : kHeadGaps)
        m_headGaps.append(new QSpacerItem(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed));
    QVBoxLayout *column = contentLayout();
    column->addSpacerItem(m_headGaps.at(0));
    column->addWidget(heading);
    column->addSpacerItem(m_headGaps.at(1));
    column->addWidget(m_house);
    column->addSpacerItem(m_headGaps.at(2));
    column->addWidget(lead);
    column->addSpacerItem(m_headGaps.at(3));
    column->addWidget(m_startButton);
    column->addWidget(m_resumeCard);
    column->addSpacing(12);
    column->addWidget(m_resumeByPhoneButton);
    column->addSpacing(12);
    column->addWidget(m_savedAnswersButton);
    column->addSpacing(14);
    column->addWidget(note);

    // Draws the house for the first time, so it has to come after m_house and the gaps exist.
    setCompact(false);

    connect(m_startButton, &QPushButton::clicked, this, &HomeScreen::startNewInterview);
    connect(m_resumeByPhoneButton, &QPushButton::clicked, this, &HomeScreen::_resumeByPhone);
    connect(m_savedAnswersButton, &QPushButton::clicked, this, &HomeScreen::_openSavedAnswers);
}

HomeScreen::~HomeScreen() = default;

QString HomeScreen::_stepLabel(const QString &step)
{
    return InterviewSteps::labelFor(step);
}

void HomeScreen::rebuild()
{
    auto *fresh = new LifestyleResumeCard;
    fresh->reload();
    // replaceWidget() hands back the old card's layout item, which the caller must delete. The
    // card itself is not deleted with it and goes separately below.
    delete contentLayout()->replaceWidget(m_resumeCard, fresh);
    // The old card may be inside its own callback; let it finish first.
    m_resumeCard->hide();
    m_resumeCard->deleteLater();
    m_resumeCard = fresh;
    _watchResumeCard();
}

// Connections belong to one card object, so every replacement card must pass through here, or its
// buttons would keep the wrong Tab order and its height would go unchecked.
void HomeScreen::_watchResumeCard()
{
    connect(m_resumeCard, &LifestyleResumeCard::rebuilt, this, &HomeScreen::_orderTabStops);
    connect(m_resumeCard, &LifestyleResumeCard::rebuilt, this, &HomeScreen::scheduleFit);
}

void HomeScreen::resizeEvent(QResizeEvent *event)
{
    PageScaffold::resizeEvent(event);
    scheduleFit();
}

// Folds a burst of resizes and card rebuilds into one queued check: while the flag is set, further
// calls return at once.
void HomeScreen::scheduleFit()
{
    // Once the layout has placed the actions at the new size.
    if (std::exchange(m_fitScheduled, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the check, so that a change caused by the check itself can schedule
            // another one.
            m_fitScheduled = false;
            fitActions();
        },
        Qt::QueuedConnection);
}

// Decides from the height the page would have at full size, whichever size it has now. The heads
// measure 96 + 102 = 198 and 56 + 50 = 106, so a tightened page adds 92 to its measured bottom.
// With an area of 500 and a tightened bottom at 440, the full bottom is 532, and 532 + 12 > 500
// keeps it tight. Without the 92 the page would loosen, overflow and tighten again in turn.
// Positions are taken in the canvas, so the scroll offset does not matter.
void HomeScreen::fitActions()
{
    QWidget *canvas = scrollArea()->widget();
    if (!canvas || !isVisible())
        return;
    const int fullHeadHeight = [] {
        int sum = kHouseIconSize;
        for (const int gap : kHeadGaps)
            sum += gap;
        return sum;
    }();
    const int compactHeadHeight = [] {
        int sum = kCompactHouseIconSize;
        for (const int gap : kCompactHeadGaps)
            sum += gap;
        return sum;
    }();
    // Where the last action ends at full size, against the whole height of
    // the page's area (a snack bar's room at its foot comes and goes).
    const int bottom = m_savedAnswersButton->mapTo(canvas, QPoint(0, m_savedAnswersButton->height())).y()
                       + (m_compact ? fullHeadHeight - compactHeadHeight : 0);
    setCompact(bottom + kRoomBelowActions > scrollArea()->height());
}

// Swaps the gaps and the house together. The null pixmap test lets the constructor's call through
// although m_compact is already false.
void HomeScreen::setCompact(bool compact)
{
    if (compact == m_compact && !m_house->pixmap().isNull())
        return;
    m_compact = compact;
    for (qsizetype i = 0; i < m_headGaps.size(); ++i)
        m_headGaps.at(i)->changeSize(0, compact ? kCompactHeadGaps[i] : kHeadGaps[i], QSizePolicy::Minimum,
                                     QSizePolicy::Fixed);
    const int icon = compact ? kCompactHouseIconSize : kHouseIconSize;
    m_house->setPixmap(AppIcons::pixmap(AppIcons::homeOutlined, icon, AppColors::color(AppColors::primary),
                                        devicePixelRatioF()));
    // A spacer does not tell its layout that its size changed; without this the old geometry would
    // stay.
    contentLayout()->invalidate();
}

void HomeScreen::_orderTabStops()
{
    // The card makes its buttons once its draft has loaded, after the buttons
    // around it, which puts them last in the Tab order; they go where the card
    // stands, after the start button.
    QWidget *previous = m_startButton;
    const QList<QAbstractButton *> cardButtons = m_resumeCard->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : cardButtons) {
        // setTabOrder() only places its second widget after its first, so the chain is built pair
        // by pair. With no buttons in the card, the phone button follows the start button
        // directly.
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, m_resumeByPhoneButton);
    setTabOrder(m_resumeByPhoneButton, m_savedAnswersButton);
}

void HomeScreen::showEvent(QShowEvent *event)
{
    PageScaffold::showEvent(event);
    // Spontaneous shows come from the window system, such as a minimised window being restored,
    // and mean no return from another page. Coming back to the window is handled in event().
    if (event->spontaneous())
        return;
    // The machine's draft is first read once the page is on screen, so the
    // start-up opens no store before the home screen shows.
    if (m_shownBefore) {
        rebuild();
    } else {
        m_resumeCard->reload();
        // Today's automatic copy of the data, behind the draft's read.
        DataBackupService::keepDailyCopy();
    }
    m_shownBefore = true;
}

// The exchange ignores an activation that had no deactivation before it, and clears the flag even
// when the page is not mounted. The event goes on to the base class in either case.
bool HomeScreen::event(QEvent *event)
{
    // Activation reaches the widgets of a window as WindowActivate and
    // WindowDeactivate (ActivationChange goes to the window alone).
    // Coming back, the card reads the draft again when the store changed
    // since it last did (the first time, always: the mark is only taken
    // once the program runs, never at its start).
    if (event->type() == QEvent::WindowDeactivate) {
        m_windowWasInactive = true;
    } else if (event->type() == QEvent::WindowActivate && std::exchange(m_windowWasInactive, false)
               && NavigationStack::isMounted(this)) {
        const quint64 mark = PreferencesStore::instance().changeMark();
        // An empty mark differs from any number, so the first return reloads. After that, marks 7,
        // 7, 9 would give a reload, none, and a reload.
        if (std::exchange(m_cardMark, mark) != mark)
            m_resumeCard->reload();
    }
    return PageScaffold::event(event);
}

void HomeScreen::startNewInterview()
{
    NavigationStack *stack = NavigationStack::of(this);
    if (!stack)
        return;
    auto record = std::make_shared<HearingFormData>();
    QWidget *page = InterviewRouter::lifestyleIntro(*record, LifestyleMode::Interview,
                                                    InterviewSteps::basicInfo.idText());
    if (!page)
        return;
    // The page was built on a reference to the record, so the shared pointer must be handed on
    // here; otherwise the record would end with this function.
    InterviewRouter::adoptRecord(page, std::move(record));
    stack->push(page);
}

void HomeScreen::_resumeByPhone()
{
    auto *dialog = new AppDialog(this);
    dialog->setObjectName(u"phoneResumeDialog"_s);
    dialog->setTitle(u"続きから入力"_s);

    // A child of the dialog, so it is still there when the finished handler reads the text.
    auto *controller = new TextController(dialog);
    TextFieldOptions options;
    options.keyboardType = KeyboardType::Phone;
    options.hint = u"例: 5678"_s;
    options.textInputAction = TextInputAction::Done;
    auto *field = new LabeledTextField(u"電話番号下4桁"_s, controller, options);
    field->setObjectName(u"phoneLast4Field"_s);
    field->editor()->setObjectName(u"phoneLast4Input"_s);
    dialog->setContentWidget(field);
    dialog->addButton(u"キャンセル"_s, AppDialog::ButtonKind::Text, kCancel)->setObjectName(u"phoneResumeCancel"_s);
    dialog->addButton(u"再開"_s, AppDialog::ButtonKind::Filled, kResume)->setObjectName(u"phoneResumeSubmit"_s);
    dialog->setDismissible(true);

    // Enter in the field submits, as the button does.
    connect(field, &LabeledTextField::submitted, dialog, [dialog] { dialog->done(kResume); });
    // The Enter key and both buttons all arrive here through the dialog's result, so the search is
    // started from one place.
    connect(dialog, &QDialog::finished, this, [this, controller](int result) {
        const QString text = TextUtil::trimmed(controller->text());
        if (result != kResume || !NavigationStack::isMounted(this))
            return;
        resumeWithDigits(text);
    });
    dialog->open();
}

// Searches only when exactly four characters remain after normalizing: "567" stops with the
// message, "5678" goes on. One hit opens directly, several ask for a choice, and none shows the
// not-found message.
void HomeScreen::resumeWithDigits(const QString &text)
{
    const QString digits = DraftHearingStorage::normalizePhone(text);
    if (digits.size() != 4) {
        _showErrorDialog(kWrongDigitsMessage, [this] { SnackBar::showMessage(this, kWrongDigitsMessage); });
        return;
    }

    m_storage.searchByPhoneLast4(
        digits, this, NavigationStack::whileMounted(this, [this](StoreResult<QList<DraftHearing>> result) {
        if (!result) {
            _showErrorDialog(kUnreadableMessage);
            return;
        }
        const QList<DraftHearing> drafts = result.takeValue();
        // Takes a pointer so that null can stand for no draft. The pointer refers into a list
        // owned by the caller and is valid only during the call.
        auto open = NavigationStack::whileMounted(this, [this](const DraftHearing *draft) {
            if (!draft) {
                _showErrorDialog(u"該当する一時保存データがありません。\n電話番号下4桁を確認してください。"_s, [this] {
                    SnackBar::showMessage(this, u"該当する一時保存データがありません（電話番号下4桁を確認してください）"_s);
                });
                return;
            }
            openDraft(*draft);
        });
        if (drafts.size() == 1)
            open(&drafts.front());
        else if (drafts.size() > 1)
            chooseDraft(drafts, open);
        else
            open(nullptr);
    }));
}

void HomeScreen::chooseDraft(const QList<DraftHearing> &drafts, std::function<void(const DraftHearing *)> chosen)
{
    auto *dialog = new AppDialog(this);
    dialog->setObjectName(u"draftChoiceDialog"_s);
    dialog->setTitle(u"候補を選択"_s);
    dialog->setDialogWidth(kChoiceDialogWidth);
    dialog->setContentMargins(QMargins(24, 16, 24, 8));

    auto *list = new QWidget;
    list->setObjectName(u"draftChoiceList"_s);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    for (qsizetype i = 0; i < drafts.size(); ++i) {
        const DraftHearing &draft = drafts.at(i);
        const QString subtitle = u"電話番号: "_s + draft.phoneKey() + u" / 再開位置: "_s + _stepLabel(draft.step())
                                 + u" / 更新: "_s + updatedAtText(draft.updatedAt());
        auto *entry = new ListTile(customerNameOf(draft), subtitle, list);
        entry->setObjectName(u"draftChoice_%1"_s.arg(i));
        // Captured by value for each entry: the first draft closes the dialog with 1 and the third
        // with 3, which leaves 0 to the cancel button.
        const int result = kFirstChoice + static_cast<int>(i);
        connect(entry, &ListTile::clicked, dialog, [dialog, result] { dialog->done(result); });
        listLayout->addWidget(entry);
    }
    auto *scroll = new FittingScrollArea;
    scroll->setObjectName(u"draftChoiceScroll"_s);
    // Tab goes to its entries, each brought into view; the list itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    TouchTargets::enableFingerScrolling(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    // The list sits on the dialog's own surface.
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the background filling of its widget on.
    list->setAutoFillBackground(false);
    dialog->setContentWidget(scroll);
    dialog->addButton(u"キャンセル"_s, AppDialog::ButtonKind::Text, kCancel)->setObjectName(u"draftChoiceCancel"_s);

    // The handler keeps its own copy of the drafts, since the caller's list may be gone when the
    // dialog closes. Result 3 gives index 2; result 0 gives -1, which passes null instead of
    // reading outside the list.
    connect(dialog, &QDialog::finished, this,
            NavigationStack::whileMounted(this, [this, drafts, chosen = std::move(chosen)](int result) {
                const qsizetype index = result - kFirstChoice;
                chosen(index >= 0 && index < drafts.size() ? &drafts.at(index) : nullptr);
            }));
    dialog->open();
}

// Fills a new record, so a draft that fails halfway leaves nothing behind but a discarded object.
// The interview reopens at the basic information page whatever step was saved; the step is only
// named in the message.
void HomeScreen::openDraft(const DraftHearing &draft)
{
    auto record = std::make_shared<HearingFormData>();
    try {
        record->applyFromSavedJson(draft.basicInfo(), draft.planOverview());
    } catch (const AppError &) {
        // A section value of the wrong type: the draft cannot be shown as a
        // record, and nothing was changed.
        _showErrorDialog(kUnreadableMessage);
        return;
    }

    SnackBar::showMessage(this, u"一時保存データを読込みました（保存時の再開位置: "_s + _stepLabel(draft.step())
                                    + u"）。基本情報から修正できます。"_s);
    NavigationStack *stack = NavigationStack::of(this);
    QWidget *page = stack ? InterviewRouter::basicInfo(*record) : nullptr;
    if (!page)
        return;
    InterviewRouter::adoptRecord(page, std::move(record));
    stack->push(page);
}

void HomeScreen::_openSavedAnswers()
{
    NavigationStack *stack = NavigationStack::of(this);
    if (!stack)
        return;
    if (QWidget *page = InterviewRouter::savedHearingsList())
        stack->push(page);
}

// Runs the callback after the dialog closes, whatever the result, so a snack bar is not shown
// behind it. Calling an empty std::function would throw, hence the test.
void HomeScreen::_showErrorDialog(const QString &message, std::function<void()> closed)
{
    AppDialog *dialog = AppDialog::showMessage(this, u"入力エラー"_s, message,
                                               {{u"OK"_s, AppDialog::ButtonKind::Filled, kOk}}, true, this,
                                               [closed = std::move(closed)](int) {
                                                   if (closed)
                                                       closed();
                                               });
    dialog->setObjectName(u"errorDialog"_s);
    dialog->setDialogWidth(messageDialogWidth(message));
}
