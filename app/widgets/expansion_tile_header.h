#pragma once

#include "tile_texts.h"

#include <QAbstractButton>

QT_BEGIN_NAMESPACE
class QVariantAnimation;
QT_END_NAMESPACE

// The clickable head of an ExpansionTile: title, optional subtitle, and a
// chevron at the end that turns over when the tile opens.
class ExpansionTileHeader final : public QAbstractButton
{
    Q_OBJECT

public:
    ExpansionTileHeader(const QString &title, QWidget *parent);
    Q_DISABLE_COPY_MOVE(ExpansionTileHeader)

    QString title() const;
    void setTitle(const QString &title);
    QString subtitle() const;
    void setSubtitle(const QString &subtitle);

    // Turns the chevron; animated unless `animate` is false.
    void setOpen(bool open, bool animate);
    bool isOpen() const { return m_open; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TileTexts m_texts;
    QVariantAnimation *m_turn;
    qreal m_angle = 0.0;
    bool m_open = false;
};
