#pragma once

#include <QFont>

class ExportFonts;
class QPaintDevice;

// What every element of the document needs to measure its text: the device
// it will be drawn on and the document's fonts.
struct PdfLayoutContext
{
    QPaintDevice *device = nullptr;
    const ExportFonts *fonts = nullptr;

    QFont font(qreal pointSize, bool bold) const;
};
