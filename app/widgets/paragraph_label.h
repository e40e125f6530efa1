#pragma once

#include "app_export.h"

#include <QHash>
#include <QLabel>
#include <QTextLayout>

#include <memory>

// A plain-text paragraph (AppText::paragraph) whose lines, wrapped or broken
// at "\n", stand a fixed number of pixels apart. It lays its text out itself
// with one QTextLayout and remembers the height for every width it was asked:
// a rich-text QLabel (the usual way to get a line height) lays its whole
// document out again, shaping every line, for each size question, and the
// layouts of a page ask many times while they settle. Not selectable; a
// selectable paragraph is AppText::selectableParagraph.
class POLANICA_APP_EXPORT ParagraphLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit ParagraphLabel(int lineHeightPx, QWidget *parent = nullptr);
    ~ParagraphLabel() override;
    Q_DISABLE_COPY_MOVE(ParagraphLabel)

    int lineHeight() const { return m_lineHeight; }
    // Replaces the text (plain; "\n" breaks the line).
    void setParagraph(const QString &text);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Lays the text out at `textWidth` pixels and returns the number of lines.
    int layoutAt(int textWidth) const;
    int linesAt(int textWidth) const;
    int widestLine() const;
    void forgetLayout();

    int m_lineHeight;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_layoutWidth = -1;
    mutable QHash<int, int> m_lineCounts;
    mutable int m_naturalWidth = -1;
    mutable int m_minimumWidth = -1;
};
