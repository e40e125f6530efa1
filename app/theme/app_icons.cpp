/*
 * Turns icon names into SVG paths under one shared folder and draws those files in a given colour,
 * as scalable icons or fixed pixmaps. The folder has to be set before a path is built.
 */
#include "app_icons.h"

#include "app_colors.h"
#include "tinted_svg_icon_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace {

QString &iconsDir()
{
    // A local static is built on first use, whatever the order of static initialisation.
    static QString s_dir;
    return s_dir;
}

} // namespace

namespace AppIcons {

void setAssetsDir(const QString &assetsDir)
{
    iconsDir() = QDir(assetsDir).filePath(u"icons"_s);
}

QString filePath(QStringView name)
{
    return iconsDir() + u'/' + name + u".svg"_s;
}

bool exists(QStringView name)
{
    const QString path = filePath(name);
    return QFileInfo::exists(path) && QSvgRenderer(path).isValid();
}

QIcon icon(QStringView name, const QColor &color, const QColor &disabledColor)
{
    QColor disabled = disabledColor;
    if (!disabled.isValid()) {
        disabled = color;
        // Scales the colour's own alpha: 0.5 becomes 0.19.
        disabled.setAlphaF(static_cast<float>(color.alphaF() * AppColors::disabledContentOpacity));
    }
    return QIcon(new TintedSvgIconEngine(filePath(name), color, disabled));
}

QPixmap pixmap(QStringView name, int size, const QColor &color, qreal devicePixelRatio)
{
    // Size 24 at ratio 1.5 renders 36 pixels, which the ratio set below shows as 24 logical ones.
    QImage image = TintedSvgIconEngine::render(filePath(name), qRound(size * devicePixelRatio), color);
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}

} // namespace AppIcons
