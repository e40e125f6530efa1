#include "paragraph_label.h"

ParagraphLabel::ParagraphLabel(int lineHeightPx, QWidget *parent)
    : TextLabel(QString(), parent)
{
    setWordWrap(true);
    setLineHeight(lineHeightPx);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void ParagraphLabel::setParagraph(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    updateGeometry();
    update();
}
