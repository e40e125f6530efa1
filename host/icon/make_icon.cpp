// Draws the program icon from its vector design into a Windows .ico file with
// the seven sizes the shell asks for and, when given a folder, the picture of
// the installer's welcome and finish pages at each display scale
// (wizard-<percent>.bmp: 164 × 314 pixels at 100 %, the icon on the app's
// colours), so the installer never stretches a picture. Used by the build;
// not shipped.
//
// Usage: make_icon <design.svg> <output.ico> [<wizard folder>]

#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <cstdio>

namespace {

constexpr std::array kSizes = {16, 24, 32, 48, 64, 128, 256};
// The display scales Windows offers, in percent.
constexpr std::array kWizardScales = {100, 125, 150, 175, 200, 250, 300};

QImage render(QSvgRenderer &design, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    design.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A classic icon image: BITMAPINFOHEADER with doubled height, 32-bit BGRA rows
// bottom-up, then the all-clear 1-bit AND mask (the alpha channel decides).
QByteArray dibEntry(const QImage &image)
{
    const int size = image.width();
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(40) << qint32(size) << qint32(size * 2) << quint16(1) << quint16(32) << quint32(0)
        << quint32(size * size * 4 + maskStride * size) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (int y = size - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < size; ++x)
            out << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x]))
                << quint8(qAlpha(line[x]));
    }
    data.append(QByteArray(maskStride * size, '\0'));
    return data;
}

// The largest size as PNG, as the shell expects at 256 px.
QByteArray pngEntry(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The installer's side picture at `percent`: the app's light surface
// turning into its primary container, the icon above the middle.
bool writeWizardPicture(QSvgRenderer &design, int percent, const QString &path)
{
    const QSize size(164 * percent / 100, 314 * percent / 100);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, QColor(0xF5, 0xFA, 0xFC));
    background.setColorAt(1, QColor(0xA9, 0xED, 0xFF));
    painter.fillRect(image.rect(), background);
    const int icon = 96 * percent / 100;
    design.render(&painter, QRectF((size.width() - icon) / 2.0, size.height() * 0.3, icon, icon));
    painter.end();
    // 24 bits a pixel, which every Windows loads.
    return image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fputs("usage: make_icon <design.svg> <output.ico> [<wizard folder>]\n", stderr);
        return 2;
    }
    QSvgRenderer design(QString::fromLocal8Bit(argv[1]));
    if (!design.isValid()) {
        std::fprintf(stderr, "make_icon: cannot read %s\n", argv[1]);
        return 1;
    }

    std::array<QByteArray, kSizes.size()> entries;
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        const QImage image = render(design, kSizes[i]);
        entries[i] = kSizes[i] >= 256 ? pngEntry(image) : dibEntry(image);
    }

    QByteArray ico;
    QDataStream out(&ico, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(kSizes.size());
    quint32 offset = 6 + 16 * quint32(kSizes.size());
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        const quint8 dimension = kSizes[i] >= 256 ? 0 : quint8(kSizes[i]);
        out << dimension << dimension << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(entries[i].size()) << offset;
        offset += quint32(entries[i].size());
    }
    for (const QByteArray &entry : entries)
        ico.append(entry);

    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc == 4) {
        const QDir folder(QString::fromLocal8Bit(argv[3]));
        for (const int percent : kWizardScales) {
            const QString path = folder.filePath(QStringLiteral("wizard-%1.bmp").arg(percent));
            if (!writeWizardPicture(design, percent, path)) {
                std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
