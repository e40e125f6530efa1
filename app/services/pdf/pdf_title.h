/*
 * A page element that holds its text twice: as given, for the caption, and broken into lines,
 * which give its height and are what gets drawn.
 */
#pragma once

#include "pdf_element.h"
#include "pdf_text_block.h"

struct PdfLayoutContext;

// The document's title line.
class PdfTitle final : public PdfElement
{
public:
    PdfTitle(const QString &text, const PdfLayoutContext &context, qreal width);

    Kind kind() const override { return Kind::Title; }
    QString caption() const override { return m_text; }
    qreal height() const override { return m_block.height(); }
    void paint(PdfCanvas &canvas, QPointF topLeft) const override;

private:
    QString m_text;
    PdfTextBlock m_block;
};
