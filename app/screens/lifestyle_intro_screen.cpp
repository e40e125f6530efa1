#include "lifestyle_intro_screen.h"

#include "interview_router.h"
#include "interview/lifestyle_intro_controller.h"
#include "models/hearing_form_data.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_typography.h"
#include "utils/text_util.h"
#include "widgets/app_bar.h"
#include "widgets/app_buttons.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text.h"
#include "widgets/card.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/choice_chip.h"
#include "widgets/expansion_tile.h"
#include "widgets/filter_chip.h"
#include "widgets/focus_navigator.h"
#include "widgets/input_text_edit.h"
#include "widgets/navigation_stack.h"
#include "widgets/radio_group.h"
#include "widgets/snack_bar.h"
#include "widgets/status_line.h"
#include "widgets/text_edit_line_range.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBlockGap = 16;
constexpr int kLineGap = 8;
constexpr int kButtonGap = 12;
constexpr int kCardPadding = 18;
constexpr int kStoryFieldWidth = 580;

// Questions stand out from the texts around them.
constexpr TextStyle kQuestion{20, 700, 1.45};
// Short bold lines: the heading of the earlier answer, the staleness notice.
constexpr TextStyle kEmphasis{15, 700, 1.4};
// The story reads as a text of its own.
constexpr TextStyle kStory{18, 400, 1.7};

LifestyleIntroScreen::PageFactory &basicInfoFactory()
{
    static LifestyleIntroScreen::PageFactory factory = &InterviewRouter::basicInfo;
    return factory;
}

QWidget *column(QWidget *parent, int spacing, QVBoxLayout **layoutOut = nullptr)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    if (layoutOut)
        *layoutOut = layout;
    return widget;
}

QHBoxLayout *row(int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

void setLabelText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// The question or label above a field names it for assistive technology,
// also as its labelled-by relation.
void labelField(QLabel *label, QWidget *field)
{
    label->setBuddy(field);
    field->setAccessibleName(label->text());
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
    _buildFrame();

    appBar()->setClosesPageOnBack(false);
    connect(appBar(), &AppBar::backClicked, m_controller, &LifestyleIntroController::back);

    connect(m_controller, &LifestyleIntroController::readyChanged, this, &LifestyleIntroScreen::_showState);
    connect(m_controller, &LifestyleIntroController::busyChanged, this, &LifestyleIntroScreen::_refreshFrame);
    connect(m_controller, &LifestyleIntroController::statusTextChanged, m_status,
            [this](const QString &text) { m_status->setText(text); });
    connect(m_controller, &LifestyleIntroController::stepChanged, this, [this] {
        _rebuildStep();
        scrollArea()->verticalScrollBar()->setValue(0);
    });
    connect(m_controller, &LifestyleIntroController::contentChanged, this, &LifestyleIntroScreen::_rebuildStep);
    connect(m_controller, &LifestyleIntroController::answersChanged, this,
            &LifestyleIntroScreen::_refreshAnswers);

    _showState();
    m_controller->prepare();
}

LifestyleIntroScreen::~LifestyleIntroScreen()
{
    // The controller calls back into this object as its host; it goes first,
    // while that part of the page still exists.
    delete m_controller;
    m_controller = nullptr;
    // The undo offers are about this page's entries and go with it.
    for (const QPointer<SnackBar> &bar : std::as_const(m_snackBars)) {
        if (bar)
            bar->dismiss();
    }
}

void LifestyleIntroScreen::setBasicInfoPageFactory(PageFactory factory)
{
    basicInfoFactory() = factory ? std::move(factory) : PageFactory(&InterviewRouter::basicInfo);
}

// ---- frame -----------------------------------------------------------------

void LifestyleIntroScreen::_buildFrame()
{
    QVBoxLayout *columnLayout = nullptr;
    m_column = column(this, 0, &columnLayout);
    m_column->setObjectName(u"lifestyle-column"_s);
    contentLayout()->addWidget(m_column);

    m_stageLabel = AppText::label(QString(), AppTypography::labelLarge, AppColors::primary, m_column);
    m_stageLabel->setObjectName(u"lifestyle-stage"_s);
    columnLayout->addWidget(m_stageLabel);
    columnLayout->addSpacing(kLineGap);

    m_stepHolder = column(m_column, 0, &m_stepLayout);
    columnLayout->addWidget(m_stepHolder);
    columnLayout->addSpacing(28);

    m_primary = AppButtons::filled(QString(), m_column);
    m_primary->setObjectName(u"lifestyle-next"_s);
    connect(m_primary, &QPushButton::clicked, m_controller, [this] { m_controller->next(); });
    columnLayout->addWidget(m_primary);
    columnLayout->addSpacing(kLineGap);

    m_skip = AppButtons::text(u"あとで考える"_s, m_column);
    m_skip->setObjectName(u"lifestyle-skip"_s);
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
    m_status->setText(m_controller->statusText());
    columnLayout->addWidget(m_status);
    columnLayout->addSpacing(4);

    m_note = AppText::label(u"この端末に保存します。あとから回答を追加・変更できます。"_s, AppTypography::bodySmall,
                            AppColors::onSurfaceVariant, m_column);
    m_note->setObjectName(u"lifestyle-note"_s);
    m_note->setAlignment(Qt::AlignHCenter);
    columnLayout->addWidget(m_note);

    m_backToTop = AppButtons::text(u"トップへ戻る"_s, m_column);
    m_backToTop->setObjectName(u"lifestyle-back-to-top"_s);
    connect(m_backToTop, &QPushButton::clicked, m_controller, &LifestyleIntroController::returnWithoutSaving);
    columnLayout->addSpacing(kLineGap);
    columnLayout->addWidget(m_backToTop, 0, Qt::AlignHCenter);
}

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

void LifestyleIntroScreen::_refreshFrame()
{
    const bool ready = m_controller->isReady();
    appBar()->setTitle(m_controller->flow().title());
    setLabelText(m_stageLabel, m_controller->flow().stageLabel());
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
    m_refreshers.clear();
    if (m_stepContent) {
        // The old step may hold the button whose click brought us here.
        m_stepLayout->removeWidget(m_stepContent);
        m_stepContent->hide();
        m_stepContent->deleteLater();
    }

    QWidget *content = nullptr;
    const int step = m_controller->flow().step();
    if (step == 0) {
        content = _buildOpening();
    } else if (step <= 3) {
        content = _buildQuestion(step);
    } else if (step == 4) {
        if (!m_controller->flow().editedHobby())
            content = _buildFamilyList();
        else if (m_controller->flow().hobbyStep() == 0)
            content = _buildHobbyWho();
        else if (m_controller->flow().hobbyStep() == 1)
            content = _buildHobbyText();
        else
            content = _buildHobbyEnjoyment();
    } else {
        content = _buildStory();
    }
    content->setObjectName(u"lifestyle-step-%1"_s.arg(step));
    m_stepContent = content;
    m_stepLayout->addWidget(content);
    // Shown at once rather than on the layout's next pass, so that the new
    // step is there as soon as the action that asked for it returns.
    content->show();
    _refreshFrame();
    if (isVisible())
        _scheduleFocus();
}

void LifestyleIntroScreen::_scheduleFocus()
{
    // After the events of the change that rebuilt the step, or of the page
    // being shown and its window activated, have settled.
    if (m_focusScheduled)
        return;
    m_focusScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_focusScheduled = false;
        _focusStep();
    });
}

void LifestyleIntroScreen::_focusStep()
{
    // Ready to type into the step's field; steps without one keep the focus
    // on the page rather than on the back arrow.
    if (!isVisible() || !m_stepContent || !m_stepContent->isVisible())
        return;
    if (auto *field = m_stepContent->findChild<InputTextEdit *>()) {
        field->moveCursor(QTextCursor::End);
        field->setFocus();
        // The question stays in sight with its field, however long the
        // earlier answer above them.
        if (auto *question = m_stepContent->findChild<QLabel *>(u"lifestyle-question"_s))
            FocusNavigator::ensureVisible(question, field);
    } else {
        setFocus();
    }
}

void LifestyleIntroScreen::showEvent(QShowEvent *event)
{
    PageScaffold::showEvent(event);
    if (!event->spontaneous())
        _scheduleFocus();
}

void LifestyleIntroScreen::_refreshAnswers()
{
    for (const auto &refresh : std::as_const(m_refreshers))
        refresh();
}

void LifestyleIntroScreen::_onRefresh(std::function<void()> refresh)
{
    refresh();
    m_refreshers.append(std::move(refresh));
}

// ---- building blocks ---------------------------------------------------------

QLabel *LifestyleIntroScreen::_question(const QString &text)
{
    QLabel *label = AppText::heading(text, kQuestion, AppColors::onSurface);
    label->setObjectName(u"lifestyle-question"_s);
    return label;
}

QWidget *LifestyleIntroScreen::_examples(const QString &examples, const QString &note, QLabel **examplesLabel)
{
    QVBoxLayout *layout = nullptr;
    QWidget *block = column(nullptr, 4, &layout);
    block->setObjectName(u"lifestyle-examples"_s);
    QLabel *label = AppText::label(u"例："_s + examples, AppTypography::bodyMedium, AppColors::onSurfaceVariant);
    if (examplesLabel)
        *examplesLabel = label;
    layout->addWidget(label);
    layout->addWidget(AppText::label(note.isEmpty() ? u"例にないことでも、思いついたままで大丈夫です。"_s : note,
                                     AppTypography::bodySmall, AppColors::onSurfaceVariant));
    return block;
}

InputTextEdit *LifestyleIntroScreen::_answerField(const QString &key, const QString &text, const QString &hint,
                                                  std::function<void(const QString &)> changed, int minLines,
                                                  int maxLines)
{
    auto *field = new InputTextEdit(minLines);
    field->setObjectName(key);
    field->setProperty("variant", u"field"_s);
    field->setFont(AppTypography::font(AppTypography::input));
    field->setHint(hint);
    field->setAccessibleDescription(hint);
    field->setTextFromCode(text);
    new TextEditLineRange(field, minLines, maxLines);
    // The model follows every edit; the field itself is never reset, so the
    // cursor and any input-method composition stay as they are.
    connect(field, &InputTextEdit::textEdited, m_controller, std::move(changed));
    return field;
}

QWidget *LifestyleIntroScreen::_earlier()
{
    auto *card = new Card;
    card->setObjectName(u"lifestyle-earlier"_s);
    card->setColor(AppColors::color(AppColors::lifestyleCard));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(kCardPadding, 14, kCardPadding, 14);
    layout->setSpacing(6);
    layout->addWidget(AppText::label(u"最初に書いたこと"_s, kEmphasis, AppColors::onSurface));
    QLabel *opening = AppText::label(m_controller->reflection().opening, AppTypography::bodyLarge);
    layout->addWidget(opening);
    QLabel *confirmed = AppText::label(QString(), AppTypography::bodyMedium, AppColors::onSurfaceVariant);
    confirmed->setObjectName(u"lifestyle-confirmed"_s);
    layout->addWidget(confirmed);
    _onRefresh([this, confirmed] {
        const QString line = m_controller->flow().confirmedLine();
        setLabelText(confirmed, line);
        confirmed->setVisible(!line.isEmpty());
    });
    return card;
}

// ---- steps -------------------------------------------------------------------

QWidget *LifestyleIntroScreen::_buildOpening()
{
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(nullptr, kLineGap, &layout);
    QLabel *question = _question(u"新しい住まいで、「こんな時間を過ごせたらうれしい」と思うのは、どんなときですか？"_s);
    layout->addWidget(question);
    layout->addWidget(AppText::label(u"今はぼんやりしたイメージでも大丈夫です。"_s, AppTypography::bodyLarge,
                                     AppColors::onSurfaceVariant));
    layout->addSpacing(4);
    layout->addWidget(_examples(u"家族と映画を楽しむ／ひとりでゆっくり読書する／友人と食事を囲む"_s));
    layout->addSpacing(kLineGap);
    InputTextEdit *field = _answerField(u"lifestyle-opening"_s, m_controller->reflection().opening,
                                        u"思い浮かんだ言葉を、自由に書いてください"_s,
                                        [this](const QString &text) { m_controller->setOpening(text); });
    labelField(question, field);
    layout->addWidget(field);
    return content;
}

QWidget *LifestyleIntroScreen::_buildQuestion(int step)
{
    const LifestyleReflection &r = m_controller->reflection();
    const QString key = LifestyleFlow::answerKeyForStep(step);
    const bool hasOpening = !TextUtil::isBlank(r.opening);

    QVBoxLayout *layout = nullptr;
    QWidget *content = column(nullptr, kLineGap, &layout);
    if (hasOpening) {
        layout->addWidget(_earlier());
        layout->addSpacing(kLineGap);
    }
    QLabel *question = _question(QString());
    layout->addWidget(question);
    const QString hint = step == 2 ? u"その他の相手や、補足があれば自由に"_s : u"短い言葉でも大丈夫です"_s;
    InputTextEdit *field = _answerField(m_controller->answerFieldKey(step), r.answer(key), hint,
                                        [this, key](const QString &text) { m_controller->setAnswer(key, text); });
    _onRefresh([this, question, field, step] {
        setLabelText(question, m_controller->flow().questionForStep(step));
        labelField(question, field);
    });

    if (step == 2) {
        auto *chips = row(kLineGap);
        for (const QString &choice : LifestyleFlow::companionChoices()) {
            auto *chip = new FilterChip(choice);
            chip->setObjectName(u"lifestyle-chip-"_s + choice);
            connect(chip, &QAbstractButton::clicked, m_controller,
                    [this, choice] { m_controller->toggleCompanion(choice); });
            chips->addWidget(chip);
            _onRefresh([this, chip, choice] {
                const QSignalBlocker blocker(chip);
                chip->setChecked(m_controller->flow().isCompanionSelected(choice));
            });
        }
        chips->addStretch(1);
        layout->addSpacing(4);
        layout->addLayout(chips);
    }
    if (step == 3) {
        QLabel *examplesLabel = nullptr;
        QWidget *examples = _examples(QString(), u"いくつあっても大丈夫です。例にないことでも自由に書いてください。"_s,
                                      &examplesLabel);
        _onRefresh([this, examplesLabel] { setLabelText(examplesLabel, u"例："_s + m_controller->flow().valuesExamples()); });
        layout->addWidget(examples);
    }

    layout->addSpacing(kLineGap);
    layout->addWidget(field);

    if (hasOpening) {
        QPushButton *useOpening = AppButtons::text(u"先ほどの回答を使って次へ"_s);
        useOpening->setObjectName(u"lifestyle-use-opening"_s);
        connect(useOpening, &QPushButton::clicked, m_controller, &LifestyleIntroController::useOpeningForAnswer);
        layout->addWidget(useOpening, 0, Qt::AlignLeft);
    }
    return content;
}

QWidget *LifestyleIntroScreen::_buildFamilyList()
{
    const LifestyleReflection &r = m_controller->reflection();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(nullptr, kLineGap, &layout);
    layout->addWidget(_question(u"ご家族それぞれの趣味や、好きなことを教えてください。"_s));
    layout->addWidget(AppText::label(
            u"新しい住まいで、これから楽しんでみたいことでも大丈夫です。ご本人の分だけでも、分かる範囲で構いません。"_s,
            AppTypography::bodyLarge, AppColors::onSurfaceVariant));
    layout->addSpacing(kLineGap);

    for (const LifestyleHobby &entry : r.hobbies) {
        auto *card = new Card;
        card->setObjectName(u"hobby-card-"_s + entry.id);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(kCardPadding, 14, 10, 6);
        cardLayout->setSpacing(4);
        cardLayout->addWidget(AppText::label(entry.label(), AppTypography::titleMedium));
        if (entry.byFamily) {
            cardLayout->addWidget(
                    AppText::label(u"ご家族による記入"_s, AppTypography::labelMedium, AppColors::onSurfaceVariant));
        }
        const bool blankHobby = TextUtil::isBlank(entry.hobby);
        cardLayout->addWidget(AppText::label(blankHobby ? u"好きなことは、あとから追加できます"_s : entry.hobby,
                                             AppTypography::bodyLarge,
                                             blankHobby ? AppColors::onSurfaceVariant : AppColors::onSurface));
        if (!entry.enjoyment.isEmpty()) {
            cardLayout->addWidget(
                    AppText::label(entry.enjoyment, AppTypography::bodyMedium, AppColors::onSurfaceVariant));
        }
        auto *actions = row(4);
        actions->addStretch(1);
        // Each card has the same two buttons; their names say whose entry.
        const QString whose = entry.label();
        const QString description = blankHobby ? QString() : entry.hobby;
        QPushButton *edit = AppButtons::text(u"見直す"_s);
        edit->setObjectName(u"hobby-edit-"_s + entry.id);
        edit->setAccessibleName(u"%1の分を見直す"_s.arg(whose));
        edit->setAccessibleDescription(description);
        AppButtons::setIcon(edit, AppIcons::edit);
        connect(edit, &QPushButton::clicked, m_controller, [this, id = entry.id] { m_controller->editHobby(id); });
        QPushButton *remove = AppButtons::text(u"取り除く"_s);
        remove->setObjectName(u"hobby-remove-"_s + entry.id);
        remove->setAccessibleName(u"%1の分を取り除く"_s.arg(whose));
        remove->setAccessibleDescription(description);
        AppButtons::setIcon(remove, AppIcons::deleteOutlined);
        connect(remove, &QPushButton::clicked, m_controller,
                [this, id = entry.id] { m_controller->removeHobby(id); });
        actions->addWidget(edit);
        actions->addWidget(remove);
        cardLayout->addLayout(actions);
        layout->addWidget(card);
    }

    QPushButton *add = AppButtons::outlined(r.hobbies.isEmpty() ? u"ご本人・家族の分を追加"_s : u"家族の分を追加"_s);
    add->setObjectName(u"lifestyle-add-hobby"_s);
    AppButtons::setIcon(add, AppIcons::add);
    connect(add, &QPushButton::clicked, m_controller, &LifestyleIntroController::addHobby);
    layout->addSpacing(4);
    layout->addWidget(add);
    return content;
}

QWidget *LifestyleIntroScreen::_buildHobbyWho()
{
    const LifestyleHobby &entry = *m_controller->flow().editedHobby();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(nullptr, kLineGap, &layout);
    layout->addWidget(_question(u"どなたの趣味・好きなことですか？"_s));
    layout->addSpacing(4);

    auto *chips = row(kLineGap);
    auto *group = new RadioGroup(content);
    for (const QString &choice : LifestyleFlow::personChoices()) {
        auto *chip = new ChoiceChip(choice);
        chip->setObjectName(u"person-chip-"_s + choice);
        group->addButton(chip, choice);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    layout->addLayout(chips);
    group->setValue(entry.person);
    // A click on the chosen chip keeps it; any click is a choice.
    for (const QString &choice : LifestyleFlow::personChoices()) {
        connect(group->button(choice), &QAbstractButton::clicked, m_controller,
                [this, choice] { m_controller->setHobbyPerson(choice); });
    }
    _onRefresh([this, group] {
        if (const LifestyleHobby *edited = m_controller->flow().editedHobby())
            group->setValue(edited->person);
    });

    layout->addSpacing(kLineGap);
    QLabel *nicknameLabel = AppText::label(u"呼び名（任意）"_s, AppTypography::labelLarge);
    layout->addWidget(nicknameLabel);
    InputTextEdit *nickname = _answerField(u"nickname-"_s + entry.id, entry.nickname, u"例：家族1、太郎"_s,
                                           [this](const QString &text) { m_controller->setHobbyNickname(text); },
                                           1, 4);
    labelField(nicknameLabel, nickname);
    layout->addWidget(nickname);

    auto *byFamily = new CheckboxListTile(u"ご家族が代わりに記入しています"_s);
    byFamily->setObjectName(u"lifestyle-by-family"_s);
    byFamily->setChecked(entry.byFamily);
    connect(byFamily, &QAbstractButton::toggled, m_controller,
            [this](bool checked) { m_controller->setHobbyByFamily(checked); });
    layout->addWidget(byFamily);
    return content;
}

QWidget *LifestyleIntroScreen::_buildHobbyText()
{
    const LifestyleHobby &entry = *m_controller->flow().editedHobby();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(nullptr, kLineGap, &layout);
    QLabel *question = _question(m_controller->flow().hobbyQuestion());
    layout->addWidget(question);
    layout->addWidget(AppText::label(u"これから楽しんでみたいことでも大丈夫です。"_s, AppTypography::bodyLarge,
                                     AppColors::onSurfaceVariant));
    layout->addSpacing(4);
    layout->addWidget(_examples(u"読書／料理／ペットとの時間"_s,
                                u"趣味と呼べることでなくても大丈夫です。いくつでも書けます。"_s));
    layout->addSpacing(kLineGap);
    InputTextEdit *field = _answerField(u"hobby-"_s + entry.id, entry.hobby, QString(),
                                        [this](const QString &text) { m_controller->setHobbyText(text); });
    labelField(question, field);
    layout->addWidget(field);
    if (!TextUtil::isBlank(m_controller->reflection().opening)) {
        QPushButton *useOpening = AppButtons::text(u"最初に書いたことを使う"_s);
        useOpening->setObjectName(u"lifestyle-use-opening"_s);
        connect(useOpening, &QPushButton::clicked, m_controller, &LifestyleIntroController::useOpeningForHobby);
        layout->addWidget(useOpening, 0, Qt::AlignLeft);
    }
    return content;
}

QWidget *LifestyleIntroScreen::_buildHobbyEnjoyment()
{
    const LifestyleHobby &entry = *m_controller->flow().editedHobby();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(nullptr, kLineGap, &layout);
    QLabel *question = _question(m_controller->flow().enjoymentQuestion());
    layout->addWidget(question);
    if (!entry.hobby.isEmpty()) {
        layout->addWidget(AppText::label(u"好きなこと："_s + entry.hobby, AppTypography::bodyLarge,
                                         AppColors::onSurfaceVariant));
    }
    layout->addSpacing(kLineGap);
    InputTextEdit *field = _answerField(u"enjoyment-"_s + entry.id, entry.enjoyment, QString(),
                                        [this](const QString &text) { m_controller->setHobbyEnjoyment(text); });
    labelField(question, field);
    layout->addWidget(field);
    layout->addWidget(AppText::label(u"まだ決まっていなくても大丈夫です。"_s, AppTypography::bodyMedium,
                                     AppColors::onSurfaceVariant));
    return content;
}

QWidget *LifestyleIntroScreen::_buildStory()
{
    const LifestyleReflection &r = m_controller->reflection();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(nullptr, kLineGap, &layout);
    layout->addWidget(_question(u"新しい家での一日"_s));
    layout->addWidget(AppText::label(u"今、思い描いている暮らしです。あとから自由に変えられます。"_s,
                                     AppTypography::bodyLarge, AppColors::onSurfaceVariant));
    layout->addSpacing(4);

    auto *box = new Card;
    box->setObjectName(u"lifestyle-story-box"_s);
    box->setColor(AppColors::color(AppColors::lifestyleCard));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(20, 18, 20, 18);
    const QString story = r.story();
    const bool blank = TextUtil::isBlank(story);
    QLabel *storyLabel = AppText::selectableParagraph(blank ? u"楽しみな暮らしは、あとから追加できます。"_s : story,
                                                      kStory, blank ? AppColors::onSurfaceVariant : AppColors::onSurface);
    storyLabel->setObjectName(u"lifestyle-story"_s);
    boxLayout->addWidget(storyLabel);
    layout->addWidget(box);
    layout->addWidget(AppText::label(u"設計や設備の実現が確定した内容ではありません。"_s, AppTypography::bodySmall,
                                     AppColors::onSurfaceVariant));

    if (r.isStale()) {
        auto *notice = new Card;
        notice->setObjectName(u"lifestyle-stale-notice"_s);
        notice->setColor(AppColors::color(AppColors::secondaryContainer));
        auto *noticeLayout = new QHBoxLayout(notice);
        noticeLayout->setContentsMargins(kCardPadding, 6, 8, 6);
        noticeLayout->setSpacing(kLineGap);
        QLabel *stale = AppText::label(u"回答が更新されています。文章を見直してください。"_s, kEmphasis,
                                       AppColors::onSecondaryContainer);
        stale->setObjectName(u"lifestyle-stale"_s);
        noticeLayout->addWidget(stale, 1);
        QPushButton *keep = AppButtons::text(u"今の文章を残す"_s);
        keep->setObjectName(u"lifestyle-keep-story"_s);
        connect(keep, &QPushButton::clicked, m_controller, &LifestyleIntroController::keepStory);
        noticeLayout->addWidget(keep);
        layout->addSpacing(4);
        layout->addWidget(notice);
    }

    auto *actions = row(4);
    QPushButton *edit = AppButtons::text(u"文章を直す"_s);
    edit->setObjectName(u"lifestyle-edit-story"_s);
    AppButtons::setIcon(edit, AppIcons::edit);
    connect(edit, &QPushButton::clicked, m_controller, &LifestyleIntroController::editStory);
    QPushButton *regenerate = AppButtons::text(u"回答から作り直す"_s);
    regenerate->setObjectName(u"lifestyle-regenerate"_s);
    AppButtons::setIcon(regenerate, AppIcons::refresh);
    connect(regenerate, &QPushButton::clicked, m_controller, &LifestyleIntroController::regenerate);
    QPushButton *review = AppButtons::text(u"回答を見直す"_s);
    review->setObjectName(u"lifestyle-review"_s);
    connect(review, &QPushButton::clicked, m_controller, &LifestyleIntroController::reviewAnswers);
    actions->addWidget(edit);
    actions->addWidget(regenerate);
    actions->addWidget(review);
    actions->addStretch(1);
    layout->addLayout(actions);

    auto *tile = new ExpansionTile(u"整理した内容を確認する"_s);
    tile->setObjectName(u"lifestyle-rows"_s);
    QVBoxLayout *rowsLayout = nullptr;
    QWidget *rowsBody = column(nullptr, 10, &rowsLayout);
    rowsLayout->setContentsMargins(16, 4, 16, 8);
    const Rows rows = r.rows();
    for (qsizetype i = 2; i < rows.size(); ++i) {
        QVBoxLayout *entryLayout = nullptr;
        QWidget *entry = column(rowsBody, 2, &entryLayout);
        entryLayout->addWidget(AppText::label(rows.at(i).label, AppTypography::bodyLarge));
        entryLayout->addWidget(AppText::label(rows.at(i).value, AppTypography::bodyMedium, AppColors::onSurfaceVariant));
        rowsLayout->addWidget(entry);
    }
    tile->setBody(rowsBody);
    layout->addSpacing(4);
    layout->addWidget(tile);
    return content;
}

// ---- closing -----------------------------------------------------------------

bool LifestyleIntroScreen::requestClose()
{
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
    QWidget *body = column(nullptr, 6, &layout);
    layout->addWidget(AppText::heading(u"この内容を引き継ぐと、同じ質問を省略できます。"_s, AppTypography::bodyMedium,
                                       AppColors::onSurfaceVariant));
    layout->addSpacing(6);
    for (const QString &line : lines) {
        QLabel *label = AppText::label(line, AppTypography::bodyLarge, AppColors::onSurface);
        label->setObjectName(u"lifestyle-suggestion"_s);
        layout->addWidget(label);
    }
    dialog->setContentWidget(body);
    dialog->addButton(u"自分で整理する"_s, AppDialog::ButtonKind::Text, 0);
    dialog->addButton(u"この内容を使う"_s, AppDialog::ButtonKind::Filled, 1);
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
    dialog->setDialogWidth(kStoryFieldWidth + 48);
    dialog->addButton(u"キャンセル"_s, AppDialog::ButtonKind::Text, 0);
    dialog->addButton(u"この文章にする"_s, AppDialog::ButtonKind::Filled, 1);
    connect(dialog, &QDialog::finished, this, [this, field, answer = std::move(answer)](int result) {
        if (!isPageMounted())
            return;
        answer(result == 1 ? std::optional<QString>(field->toPlainText()) : std::nullopt);
    });
    dialog->open();
    field->setFocus();
}

void LifestyleIntroScreen::showHobbyRemoved(std::function<void()> undo)
{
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
    if (!stack || !page) {
        // No page to go to: the step ends here and the page stays.
        delete page;
        QTimer::singleShot(0, this, [closed = std::move(closed)] { closed(); });
        return;
    }
    stack->push(page, this, [closed = std::move(closed)](const QVariant &) { closed(); });
}

void LifestyleIntroScreen::closePage(std::optional<bool> result)
{
    const QVariant value = result ? QVariant(*result) : QVariant();
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->close(this, value);
    else
        hide();
}

void LifestyleIntroScreen::closeToFirstPage()
{
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->closeToFirst();
    else
        hide();
}
