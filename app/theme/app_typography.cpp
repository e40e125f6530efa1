#include "app_typography.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace AppTypography {

QString fontFamily()
{
    return u"Noto Sans JP"_s;
}

QFont font(const TextStyle &style)
{
    QFont result = QGuiApplication::font();
    result.setFamilies({fontFamily()});
    result.setPixelSize(style.pixelSize);
    result.setWeight(static_cast<QFont::Weight>(style.weight));
    return result;
}

} // namespace AppTypography
