#pragma once

#include "app_export.h"

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

// A word-wrapped rich-text label (AppText::paragraph) that remembers its
// height for the last width asked. QLabel lays its whole document out again,
// shaping every line, for every heightForWidth() call, and the layouts of a
// page ask many times for the same width while they settle: on the home
// screen that was a fifth of the work before its first frame.
class POLANICA_APP_EXPORT ParagraphLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit ParagraphLabel(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ParagraphLabel)

    int heightForWidth(int width) const override;

private:
    // Everything QLabel's answer depends on.
    struct Key
    {
        int width = -1;
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        bool wordWrap = false;
        friend bool operator==(const Key &, const Key &) = default;
    };
    mutable Key m_key;
    mutable int m_height = -1;
};
