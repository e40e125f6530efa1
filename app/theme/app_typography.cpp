#include "app_typography.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace AppTypography {

QString fontFamily()
{
    return u"Noto Sans JP"_s;
}

QStringList fontFamilies()
{
    // Noto Sans JP has no emoji: the system's emoji face draws them where
    // there is one (Windows, most Linux desktops, macOS), not empty boxes.
    return {fontFamily(), u"Segoe UI Emoji"_s, u"Noto Color Emoji"_s, u"Apple Color Emoji"_s};
}

QFont font(const TextStyle &style)
{
    QFont result = QGuiApplication::font();
    result.setFamilies(fontFamilies());
    result.setPixelSize(style.pixelSize);
    result.setWeight(static_cast<QFont::Weight>(style.weight));
#ifndef Q_OS_WIN
    // FreeType's hinting of the many-stroked kana and kanji outlines was a
    // third of the work before the first frame; unhinted, they look the same
    // at these sizes. Windows keeps its own rendering.
    result.setHintingPreference(QFont::PreferNoHinting);
#endif
    return result;
}

} // namespace AppTypography
