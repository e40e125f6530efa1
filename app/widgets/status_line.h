#pragma once

#include "app_export.h"

#include <QString>
#include <QWidget>

// One line of status text ("下書きを保存しました") that changes as the user
// types. Its size never depends on its text, so a new text repaints the line
// and lays out nothing: a QLabel would have the whole page laid out again
// on every change. A text wider than the line ends in "…".
class POLANICA_APP_EXPORT StatusLine final : public QWidget
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(StatusLine)

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
