#include "input_text_edit.h"

#include "text_composition.h"
#include "theme/app_typography.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QtMath>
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
    else
        Q_EMIT editRefused();
}

QVariant InputTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnterKeyType)
        return static_cast<int>(m_enterKeyType);
    return QPlainTextEdit::inputMethodQuery(query);
}

int InputTextEdit::lineHeight() const
{
    // What the plain-text layout gives a line of the document's font (the
    // style sheet's, once polished), measured on the first line when laid out.
    const QTextBlock first = document()->firstBlock();
    if (const QTextLayout *layout = first.layout(); layout && layout->lineCount() > 0)
        return qCeil(layout->lineAt(0).height());
    return QFontMetrics(document()->defaultFont()).height();
}

int InputTextEdit::heightForLines(int lines) const
{
    // Border and padding as the style sheet draws them: all of the editor
    // that is not its viewport, once laid out.
    const QMargins margins = contentsMargins();
    const QMargins viewport = viewportMargins();
    int chrome = 2 * frameWidth() + margins.top() + margins.bottom() + viewport.top() + viewport.bottom();
    if (m_chrome >= 0)
        chrome = m_chrome;
    const int documentMargins = qCeil(document()->documentMargin() * 2);
    // QPlainTextEdit counts a line as shown only when it ends at least a
    // pixel above the bottom margin: without that pixel a field holding
    // exactly its lines would scroll by one and show a scroll bar.
    return lineHeight() * lines + documentMargins + chrome + 1;
}

QSize InputTextEdit::sizeHint() const
{
    return QSize(QPlainTextEdit::sizeHint().width(), heightForLines(m_visibleLines));
}

QSize InputTextEdit::minimumSizeHint() const
{
    return QSize(QPlainTextEdit::minimumSizeHint().width(), sizeHint().height());
}

void InputTextEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        scheduleHeightUpdate();
}

void InputTextEdit::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (m_enterMovesOn && enter && !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        Q_EMIT enterPressed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void InputTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const bool hintShown = m_preedit.isEmpty();
    m_preedit = event->preeditString();
    QPlainTextEdit::inputMethodEvent(event);
    // The hint goes while text is composed (the document is still empty).
    if (hintShown != m_preedit.isEmpty())
        viewport()->update();
}

void InputTextEdit::focusOutEvent(QFocusEvent *event)
{
    // What is being composed stays the user's when they leave the field.
    TextComposition::commit(this);
    QPlainTextEdit::focusOutEvent(event);
}

// Qt 6.4 reads the first format of what is pasted or dropped without looking
// whether there is one, and crashes on an empty clipboard (Ctrl+V with
// nothing copied). Nothing without a format is taken.
bool InputTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && !source->formats().isEmpty() && QPlainTextEdit::canInsertFromMimeData(source);
}

void InputTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (source && !source->formats().isEmpty())
        QPlainTextEdit::insertFromMimeData(source);
}

bool InputTextEdit::viewportEvent(QEvent *event)
{
    // The style sheet's border and padding reach the viewport's geometry
    // only some time after polishing; measure them whenever it changes.
    if (event->type() == QEvent::Resize) {
        const int chrome = height() - viewport()->height();
        if (chrome != m_chrome && isVisible()) {
            m_chrome = chrome;
            scheduleHeightUpdate();
        }
    }
    return QPlainTextEdit::viewportEvent(event);
}

bool InputTextEdit::event(QEvent *event)
{
    const bool result = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Polish)
        scheduleHeightUpdate();
    return result;
}

void InputTextEdit::scheduleHeightUpdate()
{
    // The new font and padding are laid out by the time this runs.
    if (m_heightUpdateScheduled)
        return;
    m_heightUpdateScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_heightUpdateScheduled = false;
            updateHeight();
        },
        Qt::QueuedConnection);
}

void InputTextEdit::updateHeight()
{
    const int height = sizeHint().height();
    if (this->height() != height || minimumHeight() != height)
        setFixedHeight(height);
    Q_EMIT heightFitted();
}

void InputTextEdit::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (m_hint.isEmpty() || !document()->isEmpty() || !m_preedit.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setFont(AppTypography::font(AppTypography::hint));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = qRound(document()->documentMargin());
    const QRect area = viewport()->rect().adjusted(margin, margin, -margin, -margin);
    painter.drawText(area, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), m_hint);
}
