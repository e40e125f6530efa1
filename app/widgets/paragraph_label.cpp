#include "paragraph_label.h"

ParagraphLabel::ParagraphLabel(QWidget *parent)
    : QLabel(parent)
{
}

int ParagraphLabel::heightForWidth(int width) const
{
    // The text is implicitly shared: comparing it costs nothing while it is
    // unchanged.
    Key key{width, text(), font(), contentsMargins(), margin(), indent(), wordWrap()};
    if (m_height < 0 || !(key == m_key)) {
        m_height = QLabel::heightForWidth(width);
        m_key = std::move(key);
    }
    return m_height;
}
