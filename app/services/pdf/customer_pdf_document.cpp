/*
 * Builds the customer's document as a flow of elements and draws it as a PDF. The constructor does
 * the measuring and queues title, header box, sections, review box and memo box, with gaps between
 * them. After that layout(), pageCount() and render() read the same placements from the flow, so
 * the reported positions are those drawn. Page numbers are not part of the flow; render() adds
 * them below it.
 */
#include "customer_pdf_document.h"

#include "customer_pdf_content.h"
#include "pdf_band.h"
#include "pdf_canvas.h"
#include "pdf_font.h"
#include "pdf_key_value_box.h"
#include "pdf_layout_context.h"
#include "pdf_memo_box.h"
#include "pdf_page_flow.h"
#include "pdf_review_box.h"
#include "pdf_style.h"
#include "pdf_text_block.h"
#include "pdf_title.h"

using namespace Qt::StringLiterals;

namespace {

// The number in each part is the space above it, so the band starts the unit and the box follows
// after the band gap. The parts are pushed one by one because an initializer list would have to
// copy the unique_ptrs.
std::vector<PdfPageFlow::Part> bandWith(std::unique_ptr<PdfElement> band, std::unique_ptr<PdfElement> first)
{
    std::vector<PdfPageFlow::Part> parts;
    parts.push_back({0, std::move(band)});
    parts.push_back({PdfStyle::kGapAfterBand, std::move(first)});
    return parts;
}

} // namespace

CustomerPdfDocument::CustomerPdfDocument(const PdfFonts &fonts, const CustomerPdfContent &content)
    : m_fonts(fonts)
{
    const QSizeF page = PdfStyle::kPageSize;
    const qreal margin = PdfStyle::kPageMargin;
    m_contentWidth = page.width() - 2 * margin;
    const PdfFont &footerFont = fonts.font(false);
    // Ascent and descent are fractions of the font size. With 0.9 and 0.3, a 10 point footer would
    // take 12 points above the bottom margin.
    m_footerTop = page.height() - margin - (footerFont.ascent() + footerFont.descent()) * PdfStyle::kFooterSize;
    // The body may fill the page from the top margin down to the footer's top, so the two never
    // share space.
    m_flow = std::make_unique<PdfPageFlow>(margin, m_footerTop);

    // Points at the member copy of the fonts, not at the parameter. m_fonts is declared before
    // m_flow and so is destroyed after it, which keeps the pointer valid for as long as the
    // elements exist.
    const PdfLayoutContext context{&m_fonts};
    m_flow->addUnit(std::make_unique<PdfTitle>(u"ソラミネ"_s, context, m_contentWidth));
    m_flow->addGap(PdfStyle::kGapAfterTitle);
    m_flow->addUnit(
        std::make_unique<PdfKeyValueBox>(content.header, PdfKeyValueBox::headerStyle(), context, m_contentWidth));
    m_flow->addGap(PdfStyle::kGapAfterHeader);

    if (content.hasLifestyle) {
        addSection(content.lifestyle.title, content.lifestyle.rows);
        m_flow->addGap(PdfStyle::kGapAfterSection);
    }
    for (qsizetype i = 0; i < content.sections.size(); ++i) {
        addSection(content.sections.at(i).title, content.sections.at(i).rows);
        // The last section is followed by a different gap: with four sections, i = 3 takes
        // kGapAfterWishes.
        m_flow->addGap(i + 1 < content.sections.size() ? PdfStyle::kGapAfterSection : PdfStyle::kGapAfterWishes);
    }

    // A band is never left alone at the foot of a page: it stays with its box.
    m_flow->addUnit(bandWith(std::make_unique<PdfBand>(u"これから考えたいこと"_s, context, m_contentWidth),
                             std::make_unique<PdfReviewBox>(content.reviewItems, context, m_contentWidth)));
    m_flow->addGap(PdfStyle::kGapAfterReview);
    m_flow->addUnit(bandWith(std::make_unique<PdfBand>(u"家づくりメモ"_s, context, m_contentWidth),
                             std::make_unique<PdfMemoBox>(m_contentWidth)));
}

// Defined here because the header only forward-declares PdfPageFlow, and unique_ptr needs the
// complete type to delete it.
CustomerPdfDocument::~CustomerPdfDocument() = default;

void CustomerPdfDocument::addSection(const QString &title, const Rows &rows)
{
    // Without rows there is no band either, and rows.first() below needs at least one row.
    if (rows.isEmpty())
        return;
    const PdfLayoutContext context{&m_fonts};
    const auto card = [&](const Row &row) {
        return std::make_unique<PdfKeyValueBox>(Rows{row}, PdfKeyValueBox::cardStyle(), context, m_contentWidth);
    };
    m_flow->addUnit(bandWith(std::make_unique<PdfBand>(title, context, m_contentWidth), card(rows.first())));
    // Starts at the second row, as the first went in with the band. Each further row is a unit of
    // its own, so a page can break between cards.
    for (qsizetype i = 1; i < rows.size(); ++i)
        m_flow->addUnit(card(rows.at(i)));
}

QList<QList<CustomerPdfDocument::PlacedElement>> CustomerPdfDocument::layout() const
{
    QList<QList<PlacedElement>> pages;
    for (const PdfPageFlow::Page &page : m_flow->pages()) {
        QList<PlacedElement> elements;
        for (const PdfPageFlow::Placement &placement : page) {
            elements.append({placement.element->kind(), placement.element->caption(),
                             QRectF(PdfStyle::kPageMargin, placement.top, m_contentWidth, placement.element->height())});
        }
        pages.append(elements);
    }
    return pages;
}

int CustomerPdfDocument::pageCount() const
{
    return int(m_flow->pages().size());
}

QSizeF CustomerPdfDocument::pageSize() const
{
    return PdfStyle::kPageSize;
}

QByteArray CustomerPdfDocument::render(std::vector<PdfCanvas::DrawnLine> *lines) const
{
    PdfCanvas canvas(PdfStyle::kPageSize);
    // Has to precede all drawing, as lines are recorded only from this call on; null records
    // nothing.
    canvas.recordLines(lines);
    const qreal right = PdfStyle::kPageSize.width() - PdfStyle::kPageMargin;
    for (int page = 0; page < pageCount(); ++page) {
        // Called between pages only, since finish() ends the last one: three pages take two calls.
        if (page > 0)
            canvas.nextPage();
        for (const PdfPageFlow::Placement &placement : m_flow->pages()[std::size_t(page)])
            placement.element->paint(canvas, QPointF(PdfStyle::kPageMargin, placement.top));

        const QString number = QString::number(page + 1) + u" / "_s + QString::number(pageCount());
        const PdfTextBlock footer(number, m_fonts.font(false), PdfStyle::kFooterSize, m_contentWidth);
        // Right-aligned by the measured width: with the right edge at 550 and a number 20 wide, it
        // starts at 530.
        footer.paint(canvas, QPointF(right - footer.line(0).width, m_footerTop), PdfStyle::kGrey);
    }
    return canvas.finish();
}
