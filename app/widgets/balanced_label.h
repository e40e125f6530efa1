#pragma once

#include "app_export.h"

#include <QLabel>

// A plain-text heading whose wrapped lines are balanced: it breaks into as
// many lines as the width needs, but makes them about equally long, so that
// no line ends with one or two characters alone. Its size is a plain
// label's; only where the lines break changes.
class POLANICA_APP_EXPORT BalancedLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit BalancedLabel(const QString &text = {}, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(BalancedLabel)

    // The narrowest width, up to `width`, at which `text` in `metrics` still
    // takes no more lines than at `width`.
    static int balancedWidth(const QFontMetrics &metrics, const QString &text, int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable QString m_cachedText;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedBalanced = -1;
};
