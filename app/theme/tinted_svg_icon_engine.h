#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

// Draws a one-colour SVG icon in a given colour per icon mode, rendered
// afresh for each size so that it stays sharp on every screen.
class TintedSvgIconEngine final : public QIconEngine
{
public:
    TintedSvgIconEngine(QString filePath, QColor color, QColor disabledColor);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

    // The SVG at `file` rendered `pixelSize` device pixels square in `color`.
    static QImage render(const QString &file, int pixelSize, const QColor &color);

private:
    QColor colorFor(QIcon::Mode mode) const;

    QString m_filePath;
    QColor m_color;
    QColor m_disabledColor;
};
