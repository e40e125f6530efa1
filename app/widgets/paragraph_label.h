#pragma once

#include "app_export.h"
#include "text_label.h"

// A plain-text paragraph (AppText::paragraph) whose lines, wrapped or broken
// at "\n", stand a fixed number of pixels apart, each centred in its line
// box as CSS places text in its line height. It remembers its lines for
// every width it was asked (the layouts of a page ask many times while they
// settle). Not selectable; a selectable paragraph is
// AppText::selectableParagraph.
class POLANICA_APP_EXPORT ParagraphLabel final : public TextLabel
{
    Q_OBJECT

public:
    explicit ParagraphLabel(int lineHeightPx, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ParagraphLabel)

    // Replaces the text (plain; "\n" breaks the line).
    void setParagraph(const QString &text);
};
