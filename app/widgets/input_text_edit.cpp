#include "input_text_edit.h"

#include "theme/app_typography.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

InputTextEdit::InputTextEdit(int visibleLines, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_visibleLines(qMax(1, visibleLines))
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &InputTextEdit::onContentsChanged);
    updateHeight();
}

void InputTextEdit::setFilters(const QList<TextInputFilter> &filters)
{
    m_filters = filters;
}

void InputTextEdit::setHint(const QString &hint)
{
    m_hint = hint;
    viewport()->update();
}

void InputTextEdit::setTextFromCode(const QString &text)
{
    if (text == toPlainText())
        return;
    m_settingFromCode = true;
    setPlainText(text);
    m_settingFromCode = false;
    m_acceptedText = text;
}

void InputTextEdit::onContentsChanged()
{
    if (m_settingFromCode)
        return;
    const QString now = toPlainText();
    const QString previous = m_acceptedText;
    if (now == previous)
        return;
    TextInputFilter::Edit edit{now, textCursor().position()};
    for (const TextInputFilter &filter : m_filters)
        edit = filter.apply(m_acceptedText, edit);
    if (edit.text != now) {
        // Replaced in one step, so that undo goes back to the text before.
        m_settingFromCode = true;
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(edit.text);
        cursor.setPosition(static_cast<int>(qMin<qsizetype>(edit.cursor, edit.text.size())));
        setTextCursor(cursor);
        m_settingFromCode = false;
    }
    m_acceptedText = edit.text;
    if (m_acceptedText != previous)
        Q_EMIT textEdited(m_acceptedText);
}

QVariant InputTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnterKeyType)
        return static_cast<int>(m_enterKeyType);
    return QPlainTextEdit::inputMethodQuery(query);
}

QSize InputTextEdit::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QMargins viewport = viewportMargins();
    const int lines = fontMetrics().lineSpacing() * m_visibleLines;
    const int documentMargins = qRound(document()->documentMargin() * 2);
    const int chrome = 2 * frameWidth() + margins.top() + margins.bottom() + viewport.top() + viewport.bottom();
    return QSize(QPlainTextEdit::sizeHint().width(), lines + documentMargins + chrome);
}

QSize InputTextEdit::minimumSizeHint() const
{
    return QSize(QPlainTextEdit::minimumSizeHint().width(), sizeHint().height());
}

void InputTextEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateHeight();
}

void InputTextEdit::updateHeight()
{
    setFixedHeight(sizeHint().height());
}

void InputTextEdit::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (m_hint.isEmpty() || !document()->isEmpty())
        return;
    QPainter painter(viewport());
    painter.setFont(AppTypography::font(AppTypography::hint));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = qRound(document()->documentMargin());
    const QRect area = viewport()->rect().adjusted(margin, margin, -margin, -margin);
    painter.drawText(area, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), m_hint);
}
