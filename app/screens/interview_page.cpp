/*
 * Gives the interview pages their common frame: sections of fields, a footer with back, next and
 * save buttons, and the busy state. Edits live in the page's form until _syncToData() copies them
 * through writeForm() into the record, which happens before the next page, before a draft is saved
 * and before a closed lifestyle card opens its page. An edit in one section refreshes all of them.
 * While the page is busy the footer is disabled and a single spinner stands in for the caption of
 * the button in use.
 */
#include "interview_page.h"

#include "draft_save_flow.h"
#include "interview_router.h"
#include "models/hearing_form_data.h"
#include "services/file_dialog_service.h"
#include "models/interview_changes.h"
#include "theme/app_icons.h"
#include "widgets/app_accessibility.h"
#include "widgets/app_buttons.h"
#include "widgets/form_section.h"
#include "widgets/labeled_text_field.h"
#include "widgets/lifestyle_reflection_card.h"
#include "widgets/navigation_stack.h"
#include "widgets/progress_spinner.h"
#include "widgets/section_card.h"
#include "widgets/text_composition.h"
#include "widgets/tab_order.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSectionGap = 24;
constexpr int kButtonGap = 12;

} // namespace

InterviewPage::InterviewPage(HearingFormData &record, const InterviewStep &step, const QString &title,
                             const QString &namePrefix, QWidget *parent)
    : PageScaffold(title, Margins::Input, parent)
    , m_record(record)
    , m_step(step)
    , m_prefix(namePrefix)
{
}

InterviewPage::~InterviewPage() = default;

// For pages with no form of their own: nothing is copied, so a sync never marks the record as
// changed.
void InterviewPage::writeForm(HearingFormData &) const {}

// Looks for answers in the record that are not stored yet, then for edits still in the form. The
// form is written into a copy, so asking the question leaves the record as it was.
bool InterviewPage::hasUnsavedWork() const
{
    if (InterviewChanges::hasUnstoredChanges(m_record))
        return true;
    HearingFormData edited = m_record;
    writeForm(edited);
    return InterviewChanges::answersText(edited) != InterviewChanges::answersText(m_record);
}

LifestyleReflectionCard *InterviewPage::addLifestyleCard(bool open)
{
    LifestyleReflectionCard::Options options;
    options.editButton = true;
    options.collapsible = !open;
    auto *card = new LifestyleReflectionCard(m_record, options);
    connect(card, &LifestyleReflectionCard::revisionRequested, this, [this, card, open] {
        NavigationStack *stack = NavigationStack::of(this);
        if (!stack)
            return;
        // A closed card sits on a page whose controls may hold answers the
        // record has not: the lifestyle page reads the record.
        if (!open)
            _syncToData();
        QWidget *page = InterviewRouter::lifestyleIntro(m_record, LifestyleMode::ReturnToCaller, m_step.idText());
        if (!page)
            return;
        // Only the card shows what the lifestyle page changed.
        stack->push(page, card, [card](const QVariant &) { card->rebuild(); });
    });
    contentLayout()->addWidget(card);
    return card;
}

// The gap goes before every section but the first. Sections are kept in the order they are added,
// and the first one also decides the initial focus.
FormSection *InterviewPage::addSection(const QString &title, const QString &name)
{
    auto *section = new FormSection;
    auto *card = new SectionCard(title, section);
    card->setObjectName(name);
    if (!m_sections.isEmpty())
        contentLayout()->addSpacing(kSectionGap);
    contentLayout()->addWidget(card);
    connect(section, &FormSection::edited, this, &InterviewPage::refresh);
    m_sections.append(section);
    return section;
}

// Call after the last addSection(), as later sections would land below the buttons. Until then the
// three button pointers are null, which setBusy() and setNextCaption() allow for.
void InterviewPage::addFooter(const QString &nextCaption)
{
    auto *buttons = new QWidget;
    buttons->setObjectName(m_prefix + u"-buttons"_s);
    auto *layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kButtonGap);
    auto *row = new QHBoxLayout;
    row->setSpacing(kButtonGap);
    m_back = AppButtons::outlined(u"戻る"_s, buttons);
    m_back->setObjectName(m_prefix + u"-back"_s);
    m_next = AppButtons::filled(nextCaption, buttons);
    m_next->setObjectName(m_prefix + u"-next"_s);
    m_nextCaption = nextCaption;
    m_spinner = new ProgressSpinner(20, AppColors::withOpacity(AppColors::onSurface, AppColors::disabledContentOpacity),
                                    m_next);
    m_spinner->hide();
    row->addWidget(m_back, 1);
    row->addWidget(m_next, 1);
    layout->addLayout(row);
    m_saveDraft = AppButtons::outlined(u"一時保存してトップへ"_s, buttons);
    m_saveDraft->setObjectName(m_prefix + u"-save-draft"_s);
    AppButtons::setIcon(m_saveDraft, AppIcons::save);
    layout->addWidget(m_saveDraft);

    contentLayout()->addSpacing(kSectionGap);
    contentLayout()->addWidget(buttons);
    connect(m_back, &QPushButton::clicked, this, &InterviewPage::_goBack);
    connect(m_next, &QPushButton::clicked, this, &InterviewPage::_goNext);
    connect(m_saveDraft, &QPushButton::clicked, this, &InterviewPage::_saveDraftAndBackHome);
}

void InterviewPage::showEvent(QShowEvent *event)
{
    // Built by now, with every field and option it will have.
    if (!m_sharedLabelsNamed) {
        m_sharedLabelsNamed = true;
        AppAccessibility::nameSharedLabelsByCard(this);
    }
    PageScaffold::showEvent(event);
}

// Looks only in the first section; if it has no Tab stop, the base class chooses.
QWidget *InterviewPage::firstFocus() const
{
    if (!m_sections.isEmpty()) {
        const QList<QWidget *> stops = TabOrder::stops(m_sections.constFirst());
        if (!stops.isEmpty())
            return stops.constFirst();
    }
    return PageScaffold::firstFocus();
}

void InterviewPage::setNextCaption(const QString &caption)
{
    m_nextCaption = caption;
    if (!m_next)
        return;
    // The busy button's text is blank and is restored from m_busyCaption, so a new caption waits
    // there instead of appearing beside the spinner.
    if (m_busyButton == m_next)
        m_busyCaption = caption;
    else
        m_next->setText(caption);
}

LabeledTextField *InterviewPage::_field(FormSection *section, const QString &name, const QString &label,
                                        QString *value)
{
    return section->text(name, label, value, {.maxLines = 2, .textInputAction = TextInputAction::Next});
}

// A cancelled dialog gives an empty list and changes nothing. Otherwise the sections are refreshed
// after the files are added, so they show the new state.
void InterviewPage::pickFiles(const QList<FileTypeGroup> &types, std::function<void(const QStringList &)> add)
{
    FileDialogService *dialogs = FileDialogService::current();
    if (!dialogs)
        return;
    dialogs->getOpenFileNames(types, this,
                              NavigationStack::whileMounted(this, [this, add = std::move(add)](const QStringList &paths) {
                                  if (paths.isEmpty())
                                      return;
                                  add(paths);
                                  refresh();
                              }));
}

void InterviewPage::refresh()
{
    for (FormSection *section : std::as_const(m_sections))
        section->refresh();
}

// Compares the answers as text before and after the copy, so that leaving a page without an edit
// does not mark the record as changed.
void InterviewPage::_syncToData()
{
    // Text still being composed belongs to the answers copied.
    TextComposition::commitWithin(this);
    const std::string before = InterviewChanges::answersText(m_record);
    writeForm(m_record);
    if (InterviewChanges::answersText(m_record) != before)
        InterviewChanges::markChanged(m_record);
}

// The answers are copied even when there is no page to go to.
void InterviewPage::_goNext()
{
    if (m_busy)
        return;
    _syncToData();
    NavigationStack *stack = NavigationStack::of(this);
    if (!stack)
        return;
    // A page that does not exist yet: "次へ" only copies.
    if (QWidget *next = nextPage())
        stack->push(next);
}

void InterviewPage::_saveDraftAndBackHome()
{
    if (m_busy)
        return;
    _syncToData();
    // The spinner turns on the button pressed, also behind the PDF question.
    setBusy(true, BusyButton::SaveDraft);
    // Busy is set before this call, so the callback finds a busy page to release even if it runs
    // at once. In the other order the page could stay disabled.
    DraftSaveFlow::saveAndGoHome(this, m_record, m_step.idText(), [this] { setBusy(false); });
}

// Closes without copying the form into the record.
void InterviewPage::_goBack()
{
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->close(this);
}

void InterviewPage::setBusy(bool busy, BusyButton on)
{
    // A second call with true would otherwise save the already blanked caption and lose the real
    // one.
    if (m_busy == busy)
        return;
    m_busy = busy;
    for (QPushButton *button : {m_back, m_next, m_saveDraft}) {
        if (button)
            button->setEnabled(!busy);
    }
    if (busy) {
        m_busyButton = on == BusyButton::SaveDraft ? m_saveDraft : m_next;
        if (m_busyButton) {
            // The caption makes room for the spinner; its name stays for readers.
            m_busyCaption = m_busyButton->text();
            m_busyIcon = m_busyButton->icon();
            m_busyButton->setAccessibleName(m_busyCaption);
            m_busyButton->setText(QString());
            m_busyButton->setIcon(QIcon());
            // setParent() hides a widget, so show() must come after it.
            m_spinner->setParent(m_busyButton);
            // Centred once, for the button's present size: a spinner 20 wide on a button 200 wide
            // starts at 90.
            m_spinner->move((m_busyButton->width() - m_spinner->width()) / 2,
                            (m_busyButton->height() - m_spinner->height()) / 2);
            m_spinner->show();
        }
    } else if (m_busyButton) {
        m_spinner->hide();
        m_busyButton->setText(m_busyCaption);
        m_busyButton->setIcon(m_busyIcon);
        m_busyButton = nullptr;
    }
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    // Sent last, and only on a real change, so receivers find the buttons already in their new
    // state.
    Q_EMIT busyChanged(busy);
}
