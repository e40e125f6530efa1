/*
 * A line edit that passes the user's edits through a list of filters and draws its own hint.
 * QLineEdit calls the validator on a change, and the filters compare the new text with
 * m_acceptedText, the last text that stood. Text set through setTextFromCode() skips the filters.
 */
#include "input_line_edit.h"

#include "text_composition.h"

#include "theme/app_colors.h"
#include "theme/app_typography.h"

#include <QInputMethodEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

class InputLineEdit::FilterValidator final : public QValidator
{
public:
    explicit FilterValidator(InputLineEdit *edit)
        : QValidator(edit)
        , m_edit(edit)
    {
    }

    // Each filter gets the same earlier text and the result of the filter before it. With "12" in
    // the field and a filter that keeps digits, pasting "a3" gives "12a3", which becomes "123" and
    // is accepted; typing "a" ends at "12" again and is refused.
    State validate(QString &input, int &pos) const override
    {
        if (m_edit->m_settingFromCode || m_edit->m_filters.isEmpty())
            return Acceptable;
        const QString &before = m_edit->m_acceptedText;
        if (input == before)
            return Acceptable;
        TextInputFilter::Edit edit{input, pos};
        for (const TextInputFilter &filter : m_edit->m_filters)
            edit = filter.apply(before, edit);
        // Nothing of the edit survived: the field undoes it, and says so
        // (perhaps more than once: QLineEdit may validate an edit twice).
        if (edit.text == before) {
            Q_EMIT m_edit->editRefused();
            return Invalid;
        }
        input = edit.text;
        pos = static_cast<int>(edit.cursor);
        return Acceptable;
    }

private:
    // The edit is also this validator's parent, so the pointer holds as long as validation can
    // happen.
    InputLineEdit *m_edit;
};

InputLineEdit::InputLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_validator(new FilterValidator(this))
{
    setValidator(m_validator);
    // Typed or set, the new text is what the next edit is measured against.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_acceptedText = text; });
}

InputLineEdit::~InputLineEdit() = default;

// Text already in the field is not checked again; the filters apply from the next edit.
void InputLineEdit::setFilters(const QList<TextInputFilter> &filters)
{
    m_filters = filters;
}

void InputLineEdit::setHint(const QString &hint)
{
    m_hint = hint;
    update();
}

void InputLineEdit::setTextFromCode(const QString &text)
{
    // Returning early keeps the cursor and the undo history, which setText() would reset.
    if (text == QLineEdit::text())
        return;
    m_settingFromCode = true;
    setText(text);
    m_settingFromCode = false;
    // Repeated here because textChanged does not arrive while signals are blocked.
    m_acceptedText = QLineEdit::text();
}

QVariant InputLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnterKeyType)
        return static_cast<int>(m_enterKeyType);
    return QLineEdit::inputMethodQuery(query);
}

void InputLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Text being composed is not part of text(), so paintEvent() needs this copy. The event that
    // ends a composition carries an empty string and clears it.
    m_preedit = event->preeditString();
    QLineEdit::inputMethodEvent(event);
}

void InputLineEdit::focusOutEvent(QFocusEvent *event)
{
    // What is being composed stays the user's when they leave the field.
    TextComposition::commit(this);
    // Comes after the commit, so that a slot on editingFinished() reads the whole text.
    QLineEdit::focusOutEvent(event);
}

void InputLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // No hint over the text being composed.
    if (m_hint.isEmpty() || !text().isEmpty() || !m_preedit.isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect textRect = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    QPainter painter(this);
    painter.setFont(AppTypography::font(AppTypography::hint));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The 4 px are the 2 px left free on each side below: a 200 px field gives the hint 196.
    const QString elided = painter.fontMetrics().elidedText(m_hint, Qt::ElideRight, textRect.width() - 4);
    painter.drawText(textRect.adjusted(2, 0, -2, 0), int(Qt::AlignLeft | Qt::AlignVCenter), elided);
}
