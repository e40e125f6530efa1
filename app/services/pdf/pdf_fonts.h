#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class PdfFont;

// The fonts of the customer document, read from the application's assets:
// Noto Sans JP in regular and bold weight, and for what they have no glyph of
// (emoji, their sequences, flags and keycaps) the monochrome Noto Emoji in the
// same weights. No font of the system is ever used.
class PdfFonts final
{
public:
    static constexpr QStringView kRegularFile = u"fonts/NotoSansJP-Regular.ttf";
    static constexpr QStringView kBoldFile = u"fonts/NotoSansJP-Bold.ttf";
    // Apart from the interface's fonts, which the screen does not draw
    // emoji with.
    static constexpr QStringView kEmojiRegularFile = u"emoji/NotoEmoji-Regular.ttf";
    static constexpr QStringView kEmojiBoldFile = u"emoji/NotoEmoji-Bold.ttf";

    // Reads the four files under `assetsDir`. Throws ExportError when a file
    // is missing, cannot be read or is not a usable font. Any thread.
    static PdfFonts load(const QString &assetsDir);

    // The fonts the last load gave, without reading anything: what a
    // document can be laid out with while load() checks the files.
    static std::optional<PdfFonts> lastLoaded();

    const PdfFont &font(bool bold) const { return bold ? *m_bold : *m_regular; }
    // The same font objects (a file that changed gives new ones).
    bool operator==(const PdfFonts &other) const
    {
        return m_regular == other.m_regular && m_bold == other.m_bold;
    }

private:
    PdfFonts(std::shared_ptr<const PdfFont> regular, std::shared_ptr<const PdfFont> bold);

    std::shared_ptr<const PdfFont> m_regular;
    std::shared_ptr<const PdfFont> m_bold;
};
