#include "customer_pdf_document.h"

#include "export_fonts.h"
#include "models/hearing_form_data.h"
#include "pdf_band.h"
#include "pdf_key_value_box.h"
#include "pdf_layout_context.h"
#include "pdf_memo_box.h"
#include "pdf_page_flow.h"
#include "pdf_review_box.h"
#include "pdf_style.h"
#include "pdf_title.h"
#include "services/export_error.h"
#include "utils/date_format_jp.h"
#include "utils/export_formatters.h"
#include "utils/hearing_review_helper.h"
#include "utils/text_util.h"

#include <QBuffer>
#include <QColor>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;
using PdfStyle::pt;

namespace {

const QString &buildFailedMessage()
{
    static const QString message = u"PDFを作成できませんでした"_s;
    return message;
}

std::vector<PdfPageFlow::Part> bandWith(std::unique_ptr<PdfElement> band, std::unique_ptr<PdfElement> first)
{
    std::vector<PdfPageFlow::Part> parts;
    parts.push_back({0, std::move(band)});
    parts.push_back({pt(PdfStyle::kGapAfterBand), std::move(first)});
    return parts;
}

} // namespace

CustomerPdfDocument::CustomerPdfDocument(const ExportFonts &fonts, const LocalDateTime &createdAt,
                                         const QString &customerName, const HearingFormData &record)
    : m_fonts(fonts)
    , m_buffer(std::make_unique<QBuffer>())
{
    if (!m_buffer->open(QIODevice::WriteOnly))
        throw ExportError(buildFailedMessage());
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    m_writer->setResolution(PdfStyle::kResolution);
    if (!m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                             QPageLayout::Point)))
        throw ExportError(buildFailedMessage());
    // Qt writes the page size in whole points.
    m_pageSize = QSizeF(m_writer->pageLayout().fullRectPoints().size());

    const qreal margin = pt(PdfStyle::kPageMargin);
    m_contentWidth = pt(m_pageSize.width()) - 2 * margin;
    const QFontMetricsF footer(fonts.font(PdfStyle::kFooterSize, false), m_writer.get());
    m_footerTop = pt(m_pageSize.height()) - margin - (footer.ascent() + footer.descent());
    m_flow = std::make_unique<PdfPageFlow>(margin, m_footerTop);

    const PdfLayoutContext context{m_writer.get(), &fonts};
    m_flow->addUnit(std::make_unique<PdfTitle>(u"ソラミネ"_s, context, m_contentWidth));
    m_flow->addGap(pt(PdfStyle::kGapAfterTitle));

    Rows header{{u"お名前"_s, customerName}, {u"作成日"_s, DateFormatJp::formatCreatedAtJa(createdAt)}};
    const QString site = siteText(record);
    if (site != QStringView(kUnansweredText))
        header.append({u"計画地"_s, site});
    m_flow->addUnit(
        std::make_unique<PdfKeyValueBox>(header, PdfKeyValueBox::headerStyle(), context, m_contentWidth));
    m_flow->addGap(pt(PdfStyle::kGapAfterHeader));

    const LifestyleReflection &reflection = record.lifestyleReflection;
    if (reflection.hasAnswers() || reflection.hasEditedStory) {
        addSection(u"楽しみな暮らし・ご家族の趣味"_s, ExportFormatters::lifestylePdfPairs(record));
        m_flow->addGap(pt(PdfStyle::kGapAfterSection));
    }
    addSection(u"基本情報"_s, visibleRows(ExportFormatters::basicInfoPairs(record)));
    m_flow->addGap(pt(PdfStyle::kGapAfterSection));
    addSection(u"計画概要"_s, visibleRows(ExportFormatters::planOverviewPairs(record)));
    m_flow->addGap(pt(PdfStyle::kGapAfterSection));
    addSection(u"土地について"_s, visibleRows(ExportFormatters::landInfoPairs(record)));
    m_flow->addGap(pt(PdfStyle::kGapAfterSection));
    addSection(u"住まいへの希望"_s, visibleRows(ExportFormatters::hearingWishPairs(record)));
    m_flow->addGap(pt(PdfStyle::kGapAfterWishes));

    // A band is never left alone at the foot of a page: it stays with its box.
    m_flow->addUnit(bandWith(std::make_unique<PdfBand>(u"これから考えたいこと"_s, context, m_contentWidth),
                             std::make_unique<PdfReviewBox>(HearingReviewHelper::buildSelfReviewItems(record),
                                                            context, m_contentWidth)));
    m_flow->addGap(pt(PdfStyle::kGapAfterReview));
    m_flow->addUnit(bandWith(std::make_unique<PdfBand>(u"家づくりメモ"_s, context, m_contentWidth),
                             std::make_unique<PdfMemoBox>(m_contentWidth)));
}

CustomerPdfDocument::~CustomerPdfDocument() = default;

void CustomerPdfDocument::addSection(const QString &title, const Rows &rows)
{
    if (rows.isEmpty())
        return;
    const PdfLayoutContext context{m_writer.get(), &m_fonts};
    const auto card = [&](const Row &row) {
        return std::make_unique<PdfKeyValueBox>(Rows{row}, PdfKeyValueBox::cardStyle(), context, m_contentWidth);
    };
    m_flow->addUnit(bandWith(std::make_unique<PdfBand>(title, context, m_contentWidth), card(rows.first())));
    for (qsizetype i = 1; i < rows.size(); ++i)
        m_flow->addUnit(card(rows.at(i)));
}

Rows CustomerPdfDocument::visibleRows(const Rows &rows)
{
    Rows visible;
    for (const Row &row : rows) {
        const QString value = TextUtil::trimmed(row.value);
        if (value.isEmpty() || value == QStringView(kUnansweredText) || row.label.contains(u"フラグ"_s))
            continue;
        visible.append({row.label == u"お客様名"_s ? u"お名前"_s : row.label, row.value});
    }
    return visible;
}

QString CustomerPdfDocument::siteText(const HearingFormData &record)
{
    if (record.projectSiteMissing)
        return u"計画地なし"_s;
    const QString site = TextUtil::trimmed(record.projectSite);
    return site.isEmpty() ? QString::fromUtf16(kUnansweredText) : site;
}

QList<QList<CustomerPdfDocument::PlacedElement>> CustomerPdfDocument::layout() const
{
    const qreal unitsPerPoint = pt(1);
    QList<QList<PlacedElement>> pages;
    for (const PdfPageFlow::Page &page : m_flow->pages()) {
        QList<PlacedElement> elements;
        for (const PdfPageFlow::Placement &placement : page) {
            const QRectF rect(pt(PdfStyle::kPageMargin), placement.top, m_contentWidth, placement.element->height());
            elements.append({placement.element->kind(), placement.element->caption(),
                             QRectF(rect.topLeft() / unitsPerPoint, rect.size() / unitsPerPoint)});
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
    return m_pageSize;
}

QByteArray CustomerPdfDocument::render()
{
    Q_ASSERT(!m_rendered);
    m_rendered = true;
    QPainter painter;
    if (!painter.begin(m_writer.get()))
        throw ExportError(buildFailedMessage());
    const QPointF origin(pt(PdfStyle::kPageMargin), 0);
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0 && !m_writer->newPage()) {
            painter.end();
            throw ExportError(buildFailedMessage());
        }
        for (const PdfPageFlow::Placement &placement : m_flow->pages()[std::size_t(page)])
            placement.element->paint(painter, origin + QPointF(0, placement.top));
        paintFooter(painter, page);
    }
    if (!painter.end() || !m_buffer->data().startsWith("%PDF"))
        throw ExportError(buildFailedMessage());
    m_buffer->close();
    return m_buffer->data();
}

void CustomerPdfDocument::paintFooter(QPainter &painter, int page) const
{
    const QFont font = m_fonts.font(PdfStyle::kFooterSize, false);
    const QFontMetricsF metrics(font, m_writer.get());
    const QString text = QString::number(page + 1) + u" / "_s + QString::number(pageCount());
    painter.setFont(font);
    painter.setPen(QColor(PdfStyle::kGrey));
    const qreal right = pt(m_pageSize.width() - PdfStyle::kPageMargin);
    painter.drawText(QPointF(right - metrics.horizontalAdvance(text), m_footerTop + metrics.ascent()), text);
}
