#pragma once

class PdfFont;
class PdfFonts;

// What every element of the document needs to set its text: the document's
// fonts.
struct PdfLayoutContext
{
    const PdfFonts *fonts = nullptr;

    const PdfFont &font(bool bold) const;
};
