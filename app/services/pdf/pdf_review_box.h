#pragma once

#include "pdf_element.h"
#include "pdf_text_block.h"

#include <QStringList>

#include <vector>

struct PdfLayoutContext;

// The framed list of questions to think about, each with an empty square to
// tick by hand.
class PdfReviewBox final : public PdfElement
{
public:
    PdfReviewBox(const QStringList &items, const PdfLayoutContext &context, qreal width);

    Kind kind() const override { return Kind::ReviewBox; }
    QString caption() const override;
    qreal height() const override;
    void paint(PdfCanvas &canvas, QPointF topLeft) const override;

private:
    qreal itemHeight(const PdfTextBlock &item) const;

    QStringList m_texts;
    qreal m_width;
    std::vector<PdfTextBlock> m_items;
};
