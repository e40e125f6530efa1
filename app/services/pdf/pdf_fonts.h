#pragma once

#include <QString>
#include <QStringView>

#include <memory>

class PdfFont;

// The two fonts of the customer document, Noto Sans JP in regular and bold
// weight, read from the application's assets. No other font is ever used,
// not even for a character these two lack.
class PdfFonts final
{
public:
    static constexpr QStringView kRegularFile = u"fonts/NotoSansJP-Regular.ttf";
    static constexpr QStringView kBoldFile = u"fonts/NotoSansJP-Bold.ttf";

    // Reads both files under `assetsDir`. Throws ExportError when a file is
    // missing, cannot be read or is not a usable font. Any thread.
    static PdfFonts load(const QString &assetsDir);

    const PdfFont &font(bool bold) const { return bold ? *m_bold : *m_regular; }

private:
    PdfFonts(std::shared_ptr<const PdfFont> regular, std::shared_ptr<const PdfFont> bold);

    std::shared_ptr<const PdfFont> m_regular;
    std::shared_ptr<const PdfFont> m_bold;
};
