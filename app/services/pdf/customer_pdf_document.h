#pragma once

#include "pdf_element.h"
#include "utils/local_date_time.h"
#include "utils/row.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class ExportFonts;
class HearingFormData;
class PdfPageFlow;
class QBuffer;
class QPdfWriter;

// The customer's A4 copy of an interview: title, header box, the sections of
// rows, the questions to think about and the memo box, flowed onto as many
// pages as needed, each with its page number at the foot.
class CustomerPdfDocument final
{
public:
    // Lays the document out; throws ExportError when the PDF writer cannot be
    // set up.
    CustomerPdfDocument(const ExportFonts &fonts, const LocalDateTime &createdAt, const QString &customerName,
                        const HearingFormData &record);
    ~CustomerPdfDocument();
    Q_DISABLE_COPY_MOVE(CustomerPdfDocument)

    // What stands on each page, top to bottom, in points from the page's
    // top-left corner.
    struct PlacedElement
    {
        PdfElement::Kind kind;
        QString caption;
        QRectF rect;
    };
    QList<QList<PlacedElement>> layout() const;
    int pageCount() const;
    // Page size in points.
    QSizeF pageSize() const;

    // Draws the pages and returns the PDF file; can be called once. Throws
    // ExportError when the writer fails.
    QByteArray render();

    // The rows a section prints: answered ones, without flag rows, with the
    // customer's name labelled "お名前".
    static Rows visibleRows(const Rows &rows);
    // "計画地なし", the trimmed project site, or "未入力".
    static QString siteText(const HearingFormData &record);

private:
    void addSection(const QString &title, const Rows &rows);
    void paintFooter(QPainter &painter, int page) const;

    const ExportFonts &m_fonts;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PdfPageFlow> m_flow;
    QSizeF m_pageSize;
    qreal m_contentWidth = 0;
    qreal m_footerTop = 0;
    bool m_rendered = false;
};
