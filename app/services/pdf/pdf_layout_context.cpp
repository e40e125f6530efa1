#include "pdf_layout_context.h"

#include "export_fonts.h"

QFont PdfLayoutContext::font(qreal pointSize, bool bold) const
{
    return fonts->font(pointSize, bold);
}
