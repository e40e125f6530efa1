#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

// The two fonts of the customer document, Noto Sans JP in regular and bold
// weight, read from the application's assets.
class ExportFonts final
{
public:
    static constexpr QStringView kRegularFile = u"fonts/NotoSansJP-Regular.ttf";
    static constexpr QStringView kBoldFile = u"fonts/NotoSansJP-Bold.ttf";

    // Reads both files under `assetsDir` and makes them available for
    // drawing. Throws ExportError when a file is missing, cannot be read or is
    // not a usable TrueType font. Needs a QGuiApplication; UI thread only.
    static ExportFonts load(const QString &assetsDir);

    // The document font at `pointSize`; only the two files are ever used for
    // it, never a system font in place of a missing glyph.
    QFont font(qreal pointSize, bool bold) const;

private:
    ExportFonts(QString regularFamily, QString boldFamily);

    QString m_regularFamily;
    QString m_boldFamily;
};
