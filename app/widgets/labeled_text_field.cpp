/*
 * Builds a labelled form field around one of two editors and keeps that editor and a
 * TextController in step. The constructor picks the editor from maxLines, gives it filters, hint
 * and keyboard settings, and connects both directions. A user's edit goes from the editor through
 * onUserEdited() to the controller; a change of the controller goes through onControllerChanged()
 * into the editor, past the filters. An edit refused whole swaps the helper line for the refusal
 * text until a later edit gets through.
 */
#include "labeled_text_field.h"

#include "app_text.h"
#include "input_line_edit.h"
#include "input_text_edit.h"
#include "text_controller.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHelperGap = 4;
constexpr int kHelperIndent = 16;

} // namespace

LabeledTextField::LabeledTextField(const QString &label, TextController *controller,
                                   const TextFieldOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_options(options)
    , m_label(AppText::label(label, AppTypography::labelLarge))
{
    Q_ASSERT(controller);
    setObjectName(u"labeledTextField"_s);
    m_label->setObjectName(u"fieldLabel"_s);
    // Corrected before anything reads it: isMultiline() picks the editor from this value, and
    // options() reports it. A maxLines of 0 or -3 becomes 1 and gives a single-line field.
    m_options.maxLines = qMax(1, m_options.maxLines);

    QList<TextInputFilter> filters = m_options.inputFormatters;
    // The length limit runs last, on what the other filters let through.
    if (m_options.maxLength)
        filters.append(TextInputFilter::maxLength(*m_options.maxLength));

    QWidget *editorWidget = nullptr;
    if (isMultiline()) {
        m_textEdit = new InputTextEdit(m_options.maxLines, this);
        m_textEdit->setFilters(filters);
        m_textEdit->setHint(m_options.hint);
        m_textEdit->setEnterKeyType(enterKeyType());
        m_textEdit->setTextFromCode(controller->text());
        connect(m_textEdit, &InputTextEdit::textEdited, this, &LabeledTextField::onUserEdited);
        // Next is the one action that changes what Enter does here; with the others, or with none,
        // Enter goes on breaking the line.
        if (m_options.textInputAction == TextInputAction::Next) {
            m_textEdit->setEnterMovesOn(true);
            connect(m_textEdit, &InputTextEdit::enterPressed, this, &LabeledTextField::focusNextField);
        }
        editorWidget = m_textEdit;
    } else {
        m_lineEdit = new InputLineEdit(this);
        m_lineEdit->setFilters(filters);
        m_lineEdit->setHint(m_options.hint);
        m_lineEdit->setEnterKeyType(enterKeyType());
        m_lineEdit->setTextFromCode(controller->text());
        connect(m_lineEdit, &QLineEdit::textEdited, this, &LabeledTextField::onUserEdited);
        connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] {
            // With Next the focus moves first and submitted() follows, so a listener already finds
            // the focus on the next field. The signal goes out whatever the action is.
            if (m_options.textInputAction == TextInputAction::Next)
                focusNextField();
            Q_EMIT submitted(m_lineEdit->text());
        });
        editorWidget = m_lineEdit;
    }
    editorWidget->setObjectName(u"fieldEditor"_s);
    editorWidget->setProperty("variant", u"field"_s);
    editorWidget->setInputMethodHints(inputMethodHintsForOptions());
    editorWidget->setProperty("autofillHints", m_options.autofillHints);
    editorWidget->setAccessibleName(label);
    m_label->setBuddy(editorWidget);
    connect(controller, &TextController::textChanged, this, &LabeledTextField::onControllerChanged);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_label);
    layout->addSpacing(kLabelGap);
    layout->addWidget(editorWidget);
    if (!m_options.helperText.isEmpty()) {
        m_helper = AppText::label(m_options.helperText, AppTypography::bodySmall, AppColors::onSurfaceVariant);
        m_helper->setObjectName(u"fieldHelper"_s);
        // The layout's spacing is 0 and the gap above is the label's own margin, so hiding the
        // label takes its gap away too. The refusal label below is built the same way.
        m_helper->setContentsMargins(kHelperIndent, kHelperGap, kHelperIndent, 0);
        layout->addWidget(m_helper);
    }
    if (!m_options.refusedText.isEmpty()) {
        m_refused = AppText::label(m_options.refusedText, AppTypography::bodySmall, AppColors::error);
        m_refused->setObjectName(u"fieldRefused"_s);
        m_refused->setContentsMargins(kHelperIndent, kHelperGap, kHelperIndent, 0);
        m_refused->hide();
        layout->addWidget(m_refused);
        if (m_lineEdit)
            connect(m_lineEdit, &InputLineEdit::editRefused, this, [this] { showRefused(true); });
        if (m_textEdit)
            connect(m_textEdit, &InputTextEdit::editRefused, this, [this] { showRefused(true); });
    }
}

void LabeledTextField::showRefused(bool refused)
{
    // isVisibleTo() asks whether the label would show if this field did. isVisible() would be
    // false while the page is hidden, and the notice could then not be cleared. A refusal reported
    // twice for one edit ends here the second time.
    if (!m_refused || m_refused->isVisibleTo(this) == refused)
        return;
    m_refused->setVisible(refused);
    if (m_helper)
        m_helper->setVisible(!refused);
    // Read with the field by screen readers, as the helper text is.
    editor()->setAccessibleDescription(refused ? m_options.refusedText : QString());
}

LabeledTextField::~LabeledTextField() = default;

QString LabeledTextField::label() const
{
    return m_label->text();
}

KeyboardType LabeledTextField::keyboardType() const
{
    if (m_options.keyboardType)
        return *m_options.keyboardType;
    return isMultiline() ? KeyboardType::Multiline : KeyboardType::Text;
}

// The constructor creates exactly one of the two editors and the other pointer stays null, so the
// result is not null once construction is done.
QWidget *LabeledTextField::editor() const
{
    if (m_textEdit)
        return m_textEdit;
    return m_lineEdit;
}

Qt::InputMethodHints LabeledTextField::inputMethodHintsForOptions() const
{
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (keyboardType()) {
    case KeyboardType::Text:
        break;
    case KeyboardType::Multiline:
        hints |= Qt::ImhMultiLine;
        break;
    case KeyboardType::Phone:
        hints |= Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::Email:
        hints |= Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::Number:
        hints |= Qt::ImhDigitsOnly;
        break;
    case KeyboardType::NumberDecimal:
        hints |= Qt::ImhFormattedNumbersOnly;
        break;
    }
    // These flags add to the keyboard's own hint. An Email field without autocorrect gets the
    // e-mail, no-uppercase and no-prediction hints together; turning suggestions off as well then
    // changes nothing more.
    if (!m_options.autocorrect)
        hints |= Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    if (!m_options.enableSuggestions)
        hints |= Qt::ImhNoPredictiveText;
    return hints;
}

// Chooses the key that an on-screen keyboard is asked to show, not what Enter does; the
// constructor's connections decide that. Without an action, a multi-line field asks for Return and
// a single-line one leaves the choice to the platform.
Qt::EnterKeyType LabeledTextField::enterKeyType() const
{
    if (!m_options.textInputAction)
        return isMultiline() ? Qt::EnterKeyReturn : Qt::EnterKeyDefault;
    switch (*m_options.textInputAction) {
    case TextInputAction::Next:
        return Qt::EnterKeyNext;
    case TextInputAction::Newline:
        return Qt::EnterKeyReturn;
    case TextInputAction::Done:
        return Qt::EnterKeyDone;
    }
    return Qt::EnterKeyDefault;
}

// Walks the window's focus chain, which is a ring, and stops on coming back to the editor; if
// nothing else can take the focus, it stays where it is.
void LabeledTextField::focusNextField()
{
    QWidget *from = editor();
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // Only widgets reachable by Tab count: StrongFocus (11) contains the TabFocus bit (1) and
        // passes, ClickFocus (2) does not. The Tab reason makes a line edit select its text, as
        // the Tab key would.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void LabeledTextField::onControllerChanged(const QString &text)
{
    if (m_lineEdit)
        m_lineEdit->setTextFromCode(text);
    else
        m_textEdit->setTextFromCode(text);
}

// When the controller reports the text set here, onControllerChanged() finds it already in the
// editor and does nothing, which ends the round trip and keeps the cursor in place. changed()
// comes last, so its listeners can read the new text from the controller. The page owns the
// controller, so it may be gone before the field; edits are then still reported.
void LabeledTextField::onUserEdited(const QString &text)
{
    showRefused(false);
    // A refused edit comes back as the text that was already there.
    if (m_controller && m_controller->text() == text)
        return;
    if (m_controller)
        m_controller->setText(text);
    Q_EMIT changed(text);
}
