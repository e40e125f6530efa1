#include "text_edit_line_range.h"

#include "input_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextDocument>

TextEditLineRange::TextEditLineRange(InputTextEdit *edit, int minLines, int maxLines)
    : QObject(edit)
    , m_edit(edit)
    , m_minLines(qMax(1, minLines))
    , m_maxLines(qMax(m_minLines, maxLines))
    , m_shownLines(m_minLines)
{
    Q_ASSERT(edit->visibleLines() == m_minLines);
    // The plain-text layout measures its document in wrapped lines.
    connect(edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TextEditLineRange::fit);
    edit->installEventFilter(this);
}

bool TextEditLineRange::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            // The field resets itself to its smallest height on these; fit
            // again once it has.
            scheduleFit();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TextEditLineRange::scheduleFit()
{
    if (m_fitScheduled)
        return;
    m_fitScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitScheduled = false;
            fit();
        },
        Qt::QueuedConnection);
}

void TextEditLineRange::fit()
{
    if (!m_edit)
        return;
    const int documentLines = qRound(m_edit->document()->documentLayout()->documentSize().height());
    m_shownLines = qBound(m_minLines, documentLines, m_maxLines);
    const int lineSpacing = m_edit->fontMetrics().lineSpacing();
    const int height = m_edit->sizeHint().height() + (m_shownLines - m_edit->visibleLines()) * lineSpacing;
    if (m_edit->height() != height || m_edit->minimumHeight() != height)
        m_edit->setFixedHeight(height);
}
