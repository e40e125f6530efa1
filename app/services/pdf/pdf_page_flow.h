#pragma once

#include "pdf_element.h"

#include <memory>
#include <vector>

// Flows the body of the document onto pages between `top` and `bottom`.
//
// A unit is a run of elements (with the gaps between them) that stays on one
// page: when it does not fit below what is already there, it starts a new
// page. A unit taller than a whole page starts where it is, if the first
// piece it can be cut into fits there, and is laid out element by element, an
// element that does not fit being cut where it allows it. Gaps never carry
// over to the top of a page.
class PdfPageFlow final
{
public:
    struct Part
    {
        qreal gapBefore = 0;
        std::unique_ptr<PdfElement> element;
    };
    struct Placement
    {
        std::unique_ptr<PdfElement> element;
        qreal top = 0;
    };
    using Page = std::vector<Placement>;

    PdfPageFlow(qreal top, qreal bottom);
    Q_DISABLE_COPY_MOVE(PdfPageFlow)

    void addGap(qreal height);
    void addUnit(std::vector<Part> parts);
    void addUnit(std::unique_ptr<PdfElement> element);

    const std::vector<Page> &pages() const { return m_pages; }

private:
    bool pageIsEmpty() const { return m_pages.back().empty(); }
    void newPage();
    void place(std::unique_ptr<PdfElement> element);
    void placeCutting(std::unique_ptr<PdfElement> element);

    qreal m_top;
    qreal m_bottom;
    qreal m_y;
    std::vector<Page> m_pages;
};
