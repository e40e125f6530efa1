#pragma once

#include "app_export.h"

#include <QAbstractButton>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

// A list row: a title in bodyLarge and an optional subtitle in bodyMedium,
// 16 from both edges. A clickable row is one click target with a hover layer;
// a plain one only shows its texts. Long texts wrap.
class POLANICA_APP_EXPORT ListTile final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ListTile(const QString &title, const QString &subtitle = QString(), QWidget *parent = nullptr);
    ~ListTile() override;
    Q_DISABLE_COPY_MOVE(ListTile)

    QString title() const;
    QString subtitle() const;

    bool isClickable() const { return m_clickable; }
    void setClickable(bool clickable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    bool m_clickable = true;
};
