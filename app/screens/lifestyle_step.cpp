/*
 * Gives the steps of the lifestyle flow their common frame and building blocks. A step's
 * constructor stacks rows in one FormSection through addRow() and registers callbacks through
 * onRefresh(); a later refresh() goes to the section, so labels change in place while the answer
 * fields keep their widgets. Edits travel the other way, from answerField() through the callback
 * the step passes in.
 */
#include "lifestyle_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "theme/app_colors.h"
#include "widgets/app_text.h"
#include "widgets/card.h"
#include "widgets/form_section.h"
#include "widgets/input_text_edit.h"
#include "widgets/text_edit_line_range.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LifestyleStep::LifestyleStep(LifestyleIntroController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_section(new FormSection(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);
}

void LifestyleStep::addRow(QWidget *widget, Qt::Alignment alignment)
{
    m_section->add(widget, nextGap(), alignment);
}

// The section is given widgets, so the layout is wrapped in one, which then owns it.
void LifestyleStep::addRow(QLayout *layout)
{
    auto *row = new QWidget;
    row->setLayout(layout);
    addRow(row);
}

LifestyleStep::~LifestyleStep() = default;

// With a null parent the caller has to place the widget in a layout or parent it, or nothing owns
// it. layoutOut may be null.
QWidget *LifestyleStep::column(QWidget *parent, int spacing, QVBoxLayout **layoutOut)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    if (layoutOut)
        *layoutOut = layout;
    return widget;
}

QHBoxLayout *LifestyleStep::row(int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

void LifestyleStep::setLabelText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// The accessible name is a copy, so a step whose question changes has to call this again after
// setting the new text.
void LifestyleStep::labelField(QLabel *label, QWidget *field)
{
    label->setBuddy(field);
    field->setAccessibleName(label->text());
}

void LifestyleStep::refresh()
{
    m_section->refresh();
}

// Runs the callback once now, so its labels are filled as soon as it is registered, and then
// stores it. The call comes first because the move gives the callback away. Widgets the callback
// touches must already exist.
void LifestyleStep::onRefresh(std::function<void()> refresh)
{
    refresh();
    m_section->onRefresh(std::move(refresh));
}

QLabel *LifestyleStep::questionLabel(const QString &text)
{
    QLabel *label = AppText::heading(text, kQuestion, AppColors::onSurface);
    label->setObjectName(u"lifestyle-question"_s);
    return label;
}

// An empty note falls back to the standard sentence. examplesLabel hands out the first label for a
// caller that replaces its text later.
QWidget *LifestyleStep::examplesBlock(const QString &examples, const QString &note, QLabel **examplesLabel)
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

InputTextEdit *LifestyleStep::answerField(const QString &key, const QString &text, const QString &hint,
                                          std::function<void(const QString &)> changed, int minLines, int maxLines)
{
    auto *field = new InputTextEdit(minLines);
    field->setObjectName(key);
    field->setProperty("variant", u"field"_s);
    field->setFont(AppTypography::font(AppTypography::input));
    field->setHint(hint);
    field->setAccessibleDescription(hint);
    // Set before the connect below, so filling in the stored answer can't reach the callback as an
    // edit.
    field->setTextFromCode(text);
    new TextEditLineRange(field, minLines, maxLines);
    // The model follows every edit; the field itself is never reset, so the
    // cursor and any input-method composition stay as they are.
    connect(field, &InputTextEdit::textEdited, this, std::move(changed));
    return field;
}

QWidget *LifestyleStep::earlierCard()
{
    auto *card = new Card;
    card->setObjectName(u"lifestyle-earlier"_s);
    card->setAccessibleName(u"最初に書いたこと"_s);
    card->setColor(AppColors::color(AppColors::lifestyleCard));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(kCardPadding, 14, kCardPadding, 14);
    layout->setSpacing(6);
    layout->addWidget(AppText::label(u"最初に書いたこと"_s, kEmphasis, AppColors::onSurface));
    QLabel *opening = AppText::label(m_controller.reflection().opening, AppTypography::bodyLarge);
    layout->addWidget(opening);
    QLabel *confirmed = AppText::label(QString(), AppTypography::bodyMedium, AppColors::onSurfaceVariant);
    confirmed->setObjectName(u"lifestyle-confirmed"_s);
    layout->addWidget(confirmed);
    // The opening above is read once, while the confirmed line follows each refresh. When it is
    // empty its label is hidden, so that it takes no space in the card.
    onRefresh([this, confirmed] {
        const QString line = m_controller.flow().confirmedLine();
        setLabelText(confirmed, line);
        confirmed->setVisible(!line.isEmpty());
    });
    return card;
}
