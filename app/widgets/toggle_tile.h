#pragma once

#include "app_export.h"
#include "tile_texts.h"

#include <QAbstractButton>

// A list row with a selection control at its start, then a title in
// bodyLarge and an optional subtitle; the whole row is the click target.
// Dense rows are about 40 high. Subclasses draw the control.
class POLANICA_APP_EXPORT ToggleTile : public QAbstractButton
{
    Q_OBJECT

public:
    ~ToggleTile() override;
    Q_DISABLE_COPY_MOVE(ToggleTile)

    QString title() const;
    void setTitle(const QString &title);
    QString subtitle() const;
    void setSubtitle(const QString &subtitle);

    bool isDense() const { return m_dense; }
    void setDense(bool dense);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    ToggleTile(const QString &title, QWidget *parent);

    static constexpr int kControlArea = 40;

    // Draws the control centred in `area`.
    virtual void paintControl(QPainter &painter, const QRectF &area) const = 0;

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool hitButton(const QPoint &position) const override;

private:
    void updateLayout();
    void updateLabelColors();

    TileTexts m_texts;
    bool m_dense = false;
};
