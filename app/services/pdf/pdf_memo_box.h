/*
 * An element whose width is set by its creator while its height stays fixed, and which has no
 * caption.
 */
#pragma once

#include "pdf_element.h"

// The ruled box for handwritten notes.
class PdfMemoBox final : public PdfElement
{
public:
    explicit PdfMemoBox(qreal width);

    Kind kind() const override { return Kind::MemoBox; }
    QString caption() const override { return {}; }
    qreal height() const override;
    void paint(PdfCanvas &canvas, QPointF topLeft) const override;

private:
    qreal m_width;
};
