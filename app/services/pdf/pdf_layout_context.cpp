/*
 * Passes the choice of weight on; `fonts` must be set first.
 */
#include "pdf_layout_context.h"

#include "pdf_fonts.h"

const PdfFont &PdfLayoutContext::font(bool bold) const
{
    return fonts->font(bold);
}
