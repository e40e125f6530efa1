#pragma once

#include "pdf_element.h"
#include "pdf_frame.h"
#include "pdf_text_block.h"
#include "utils/row.h"

#include <QMarginsF>

#include <memory>
#include <vector>

struct PdfLayoutContext;

// A framed box of key/value lines: the header box and the row cards. Each
// line is the label (small, bold, grey), then the value, or "未入力" when the
// value is blank. A box that does not fit on a page can be cut between any
// two lines of its labels and values, so that a box of any size fits pages.
class PdfKeyValueBox final : public PdfElement
{
public:
    struct Style
    {
        Kind kind;
        PdfFrame frame;
        QMarginsF padding; // points
    };
    static Style headerStyle();
    static Style cardStyle();

    PdfKeyValueBox(const Rows &rows, const Style &style, const PdfLayoutContext &context, qreal width);

    Kind kind() const override { return m_content->style.kind; }
    QString caption() const override;
    qreal height() const override;
    void paint(PdfCanvas &canvas, QPointF topLeft) const override;
    std::unique_ptr<PdfElement> splitOff(qreal maxHeight) override;
    qreal firstPartHeight() const override;

private:
    struct Line
    {
        QString label;
        PdfTextBlock labelBlock;
        PdfTextBlock value;
    };
    // The unit of cutting: one line of a label, or the last line of a label
    // with the first line of its value, or one further line of a value. The
    // space below a key/value line goes with its last strip.
    struct Strip
    {
        std::size_t line;
        int labelLine; // -1: none
        int valueLine; // -1: none
        qreal height;
    };
    struct Content
    {
        Style style;
        qreal width = 0;
        std::vector<Line> lines;
        std::vector<Strip> strips;
    };

    PdfKeyValueBox(std::shared_ptr<const Content> content, std::size_t firstStrip, std::size_t endStrip);
    qreal paddingHeight() const;

    std::shared_ptr<const Content> m_content;
    std::size_t m_firstStrip = 0;
    std::size_t m_endStrip = 0;
};
