/*
 * Declares a section's title band, which measures and paints itself but keeps the base class's
 * splitOff(), so it is never cut in two.
 */
#pragma once

#include "pdf_element.h"
#include "pdf_text_block.h"

struct PdfLayoutContext;

// The tinted band that opens a section.
class PdfBand final : public PdfElement
{
public:
    PdfBand(const QString &title, const PdfLayoutContext &context, qreal width);

    Kind kind() const override { return Kind::Band; }
    QString caption() const override { return m_title; }
    qreal height() const override;
    void paint(PdfCanvas &canvas, QPointF topLeft) const override;

private:
    QString m_title;
    qreal m_width;
    PdfTextBlock m_block;
};
