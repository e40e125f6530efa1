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
    // The field resets itself to its smallest height after a change of font
    // or style; fit again once it has.
    connect(edit, &InputTextEdit::heightFitted, this, &TextEditLineRange::fit);
}

void TextEditLineRange::fit()
{
    if (!m_edit)
        return;
    const int documentLines = qRound(m_edit->document()->documentLayout()->documentSize().height());
    m_shownLines = qBound(m_minLines, documentLines, m_maxLines);
    const int height = m_edit->heightForLines(m_shownLines);
    if (m_edit->height() != height || m_edit->minimumHeight() != height)
        m_edit->setFixedHeight(height);
}
