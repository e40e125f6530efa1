/*
 * Renders an SVG into a transparent square and recolours it, keeping only the shapes' coverage.
 * paint() and pixmap() share render() and colorFor() and place the square at the left, centred
 * vertically. Nothing is cached, so each call reads the file again.
 */
#include "tinted_svg_icon_engine.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <utility>

using namespace Qt::StringLiterals;

TintedSvgIconEngine::TintedSvgIconEngine(QString filePath, QColor color, QColor disabledColor)
    : m_filePath(std::move(filePath))
    , m_color(std::move(color))
    , m_disabledColor(std::move(disabledColor))
{
}

QImage TintedSvgIconEngine::render(const QString &file, int pixelSize, const QColor &color)
{
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(file);
    // An unreadable file gives a fully transparent square, not a null image.
    if (!renderer.isValid())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixelSize, pixelSize));
    // The shapes keep their coverage and take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the colour by the alpha already drawn, so soft edges stay soft and the
    // file's own colours vanish.
    painter.fillRect(image.rect(), color);
    return image;
}

QColor TintedSvgIconEngine::colorFor(QIcon::Mode mode) const
{
    // Normal, active and selected icons share one colour.
    return mode == QIcon::Disabled ? m_disabledColor : m_color;
}

void TintedSvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(state);
    // A side of 24 at a ratio of 1.5 is rendered 36 pixels wide and drawn into 24 logical ones.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = qMin(rect.width(), rect.height());
    QImage image = render(m_filePath, qRound(side * ratio), colorFor(mode));
    image.setDevicePixelRatio(ratio);
    // A rectangle wider than tall keeps the icon at its start: buttons use the
    // extra width as the gap before their label.
    const QRect target(rect.x(), rect.y() + (rect.height() - side) / 2, side, side);
    painter->drawImage(target, image);
}

QPixmap TintedSvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(state);
    const int side = qMin(size.width(), size.height());
    if (side <= 0)
        return {};
    QPixmap result(size);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The size is used as plain pixels: 24 × 40 puts a 24-pixel square at y = 8.
    painter.drawImage(QPoint(0, (size.height() - side) / 2),
                      render(m_filePath, side, colorFor(mode)));
    return result;
}

QIconEngine *TintedSvgIconEngine::clone() const
{
    return new TintedSvgIconEngine(m_filePath, m_color, m_disabledColor);
}

QString TintedSvgIconEngine::key() const
{
    return u"TintedSvgIconEngine"_s;
}
