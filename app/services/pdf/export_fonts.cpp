#include "export_fonts.h"

#include "font_file_patcher.h"
#include "services/export_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Far above any real font file; guards against reading something else whole.
constexpr qint64 kMaxFontFileSize = 64 * 1024 * 1024;

// One of the two font files as registered with the font database. The file is
// read again for every document; it is patched and registered again only when
// its contents changed. Dropping an application font makes Qt rebuild its
// whole font database, and the buffer is kept so that reading the file again
// needs no fresh memory.
struct RegisteredFont
{
    QByteArray buffer;
    qsizetype size = -1;
    size_t hash = 0;
    int id = -1;
    QString family;
};

std::array<RegisteredFont, 2> &registeredFonts()
{
    static std::array<RegisteredFont, 2> fonts;
    return fonts;
}

ExportError fontError(const QString &fileName)
{
    return ExportError(u"PDF用のフォントを読み込めませんでした（"_s + fileName + u"）"_s);
}

void readInto(QByteArray &buffer, const QString &path, const QString &fileName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fontError(fileName);
    const qint64 size = file.size();
    if (size <= 0 || size > kMaxFontFileSize)
        throw fontError(fileName);
    buffer.resize(qsizetype(size));
    if (file.read(buffer.data(), size) != size)
        throw fontError(fileName);
}

void ensureRegistered(RegisteredFont &font, const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    readInto(font.buffer, path, fileName);
    const size_t hash = qHash(QByteArrayView(font.buffer));
    if (font.id >= 0 && font.size == font.buffer.size() && font.hash == hash)
        return;

    const std::optional<FontFilePatcher::Result> patched = FontFilePatcher::patchForPdf(font.buffer);
    if (!patched)
        throw fontError(fileName);
    if (font.id >= 0) {
        QFontDatabase::removeApplicationFont(font.id);
        font.id = -1;
    }
    const int id = QFontDatabase::addApplicationFontFromData(patched->data);
    if (id < 0)
        throw fontError(fileName);
    if (!QFontDatabase::applicationFontFamilies(id).contains(patched->family)) {
        QFontDatabase::removeApplicationFont(id);
        throw fontError(fileName);
    }
    font.id = id;
    font.size = font.buffer.size();
    font.hash = hash;
    font.family = patched->family;
}

} // namespace

ExportFonts::ExportFonts(QString regularFamily, QString boldFamily)
    : m_regularFamily(std::move(regularFamily))
    , m_boldFamily(std::move(boldFamily))
{
}

ExportFonts ExportFonts::load(const QString &assetsDir)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw ExportError(u"PDFを作成できませんでした"_s);
    const QDir dir(assetsDir);
    std::array<RegisteredFont, 2> &fonts = registeredFonts();
    ensureRegistered(fonts[0], dir.filePath(kRegularFile.toString()));
    ensureRegistered(fonts[1], dir.filePath(kBoldFile.toString()));
    return ExportFonts(fonts[0].family, fonts[1].family);
}

QFont ExportFonts::font(qreal pointSize, bool bold) const
{
    QFont font(bold ? m_boldFamily : m_regularFamily);
    font.setPointSizeF(pointSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    // Unhinted outlines keep glyph advances unrounded, so that what is
    // measured for line breaking is exactly what is drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
    // A letter spacing of 100 % changes no advance but makes Qt leave out the
    // Latin ligatures, whose glyphs would be copied out of the document as
    // "ﬁ" and "ﬃ".
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    return font;
}
