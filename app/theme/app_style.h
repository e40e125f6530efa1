#pragma once

#include <QProxyStyle>

// Fusion with the application's own scroll bars: thin rounded thumbs that
// float over the page's right margin instead of taking a strip of it, so a
// page's centred column stays where it is when its content starts to scroll.
// No arrow buttons; a click beside the thumb pages, a drag moves it.
class AppStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    AppStyle();
    Q_DISABLE_COPY_MOVE(AppStyle)

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};
