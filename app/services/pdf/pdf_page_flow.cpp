#include "pdf_page_flow.h"

namespace {
// Rounding slack when adding up heights.
constexpr qreal kSlack = 0.01;
}

PdfPageFlow::PdfPageFlow(qreal top, qreal bottom)
    : m_top(top)
    , m_bottom(bottom)
    , m_y(top)
{
    m_pages.emplace_back();
}

void PdfPageFlow::addGap(qreal height)
{
    if (!pageIsEmpty())
        m_y += height;
}

void PdfPageFlow::addUnit(std::unique_ptr<PdfElement> element)
{
    std::vector<Part> parts;
    parts.push_back({0, std::move(element)});
    addUnit(std::move(parts));
}

void PdfPageFlow::addUnit(std::vector<Part> parts)
{
    qreal height = 0;
    qreal headHeight = 0; // down to the end of the smallest first piece of the last element
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const qreal gap = i > 0 ? parts[i].gapBefore : 0;
        headHeight = height + gap + parts[i].element->firstPartHeight();
        height += gap + parts[i].element->height();
    }

    if (m_y + height > m_bottom + kSlack && !pageIsEmpty()) {
        // A unit that fits a page starts a new one. One taller than a page is
        // cut anyway: it starts right here when its first piece fits.
        if (height <= m_bottom - m_top + kSlack || m_y + headHeight > m_bottom + kSlack)
            newPage();
    }
    const bool fits = m_y + height <= m_bottom + kSlack;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            addGap(parts[i].gapBefore);
        if (fits)
            place(std::move(parts[i].element));
        else
            placeCutting(std::move(parts[i].element));
    }
}

void PdfPageFlow::newPage()
{
    m_pages.emplace_back();
    m_y = m_top;
}

void PdfPageFlow::place(std::unique_ptr<PdfElement> element)
{
    const qreal height = element->height();
    m_pages.back().push_back({std::move(element), m_y});
    m_y += height;
}

void PdfPageFlow::placeCutting(std::unique_ptr<PdfElement> element)
{
    while (m_y + element->height() > m_bottom + kSlack) {
        if (std::unique_ptr<PdfElement> head = element->splitOff(m_bottom - m_y)) {
            place(std::move(head));
            newPage();
        } else if (!pageIsEmpty()) {
            newPage();
        } else {
            break; // cannot be cut and alone on its page: it runs over the bottom
        }
    }
    place(std::move(element));
}
