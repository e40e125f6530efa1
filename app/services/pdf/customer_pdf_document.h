#pragma once

#include "pdf_canvas.h"
#include "pdf_element.h"
#include "pdf_fonts.h"
#include "utils/row.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

struct CustomerPdfContent;
class PdfPageFlow;

// The customer's A4 copy of an interview: title, header box, the sections of
// rows, the questions to think about and the memo box, flowed onto as many
// pages as needed, each with its page number at the foot. Any thread.
class CustomerPdfDocument final
{
public:
    CustomerPdfDocument(const PdfFonts &fonts, const CustomerPdfContent &content);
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
    // Where the footer line begins, in points from the top of the page.
    qreal footerTop() const { return m_footerTop; }

    // Draws the pages and returns the PDF file; with `lines`, also what was
    // drawn, line by line. Throws ExportError when cairo fails.
    QByteArray render(std::vector<PdfCanvas::DrawnLine> *lines = nullptr) const;

private:
    void addSection(const QString &title, const Rows &rows);

    PdfFonts m_fonts;
    std::unique_ptr<PdfPageFlow> m_flow;
    qreal m_contentWidth = 0;
    qreal m_footerTop = 0;
};
