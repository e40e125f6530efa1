#include "pdf_fonts.h"

#include "pdf_font.h"
#include "services/export_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Far above any real font file; guards against reading something else whole.
constexpr qint64 kMaxFontFileSize = 64 * 1024 * 1024;

ExportError fontError(const QString &fileName)
{
    return ExportError(u"PDF用のフォントを読み込めませんでした（"_s + fileName + u"）"_s);
}

// The files are read for every document, but a font is made again only when
// its file changed: cairo keeps the faces it has drawn with for a while, and
// a new face for every document would keep many copies of a 5 MB font alive.
class LoadedFonts final
{
public:
    LoadedFonts() = default;
    Q_DISABLE_COPY_MOVE(LoadedFonts)

    std::shared_ptr<const PdfFont> get(std::size_t slot, const QString &path,
                                       const std::shared_ptr<const PdfFont> &fallback = nullptr)
    {
        const QString fileName = QFileInfo(path).fileName();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw fontError(fileName);
        const qint64 size = file.size();
        if (size <= 0 || size > kMaxFontFileSize)
            throw fontError(fileName);

        const std::lock_guard lock(m_mutex);
        std::shared_ptr<const PdfFont> &font = m_fonts.at(slot);
        // The file is compared where the system keeps it, without a copy.
        const uchar *mapped = file.map(0, size);
        const bool unchanged = font && mapped && font->fallback() == fallback && font->data().size() == size
                               && std::memcmp(mapped, font->data().constData(), std::size_t(size)) == 0;
        if (!unchanged) {
            QByteArray data(qsizetype(size), Qt::Uninitialized);
            if (mapped)
                std::memcpy(data.data(), mapped, std::size_t(size));
            else if (file.read(data.data(), size) != size)
                throw fontError(fileName);
            font = PdfFont::fromData(data, fallback);
            if (!font)
                throw fontError(fileName);
        }
        return font;
    }

    std::shared_ptr<const PdfFont> last(std::size_t slot)
    {
        const std::lock_guard lock(m_mutex);
        return m_fonts.at(slot);
    }

private:
    std::mutex m_mutex;
    std::array<std::shared_ptr<const PdfFont>, 4> m_fonts;
};

LoadedFonts &loadedFonts()
{
    static LoadedFonts fonts;
    return fonts;
}

} // namespace

PdfFonts::PdfFonts(std::shared_ptr<const PdfFont> regular, std::shared_ptr<const PdfFont> bold)
    : m_regular(std::move(regular))
    , m_bold(std::move(bold))
{
}

std::optional<PdfFonts> PdfFonts::lastLoaded()
{
    std::shared_ptr<const PdfFont> regular = loadedFonts().last(0);
    std::shared_ptr<const PdfFont> bold = loadedFonts().last(1);
    if (!regular || !bold)
        return std::nullopt;
    return PdfFonts(std::move(regular), std::move(bold));
}

PdfFonts PdfFonts::load(const QString &assetsDir)
{
    const QDir dir(assetsDir);
    const std::shared_ptr<const PdfFont> emojiRegular = loadedFonts().get(2, dir.filePath(kEmojiRegularFile.toString()));
    const std::shared_ptr<const PdfFont> emojiBold = loadedFonts().get(3, dir.filePath(kEmojiBoldFile.toString()));
    std::shared_ptr<const PdfFont> regular = loadedFonts().get(0, dir.filePath(kRegularFile.toString()), emojiRegular);
    std::shared_ptr<const PdfFont> bold = loadedFonts().get(1, dir.filePath(kBoldFile.toString()), emojiBold);
    return PdfFonts(std::move(regular), std::move(bold));
}
