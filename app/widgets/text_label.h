#pragma once

#include "app_export.h"
#include "line_breaking.h"
#include "shaped_text.h"

#include <QHash>
#include <QLabel>
#include <QList>

#include <memory>

// A plain-text label whose lines break by the program's one rule
// (LineBreaking): a text that fits stays on one line, lines break between
// phrases before they break inside a word, kinsoku holds, and no last line
// holds one character alone. Apart from where the lines break it is a
// QLabel: the same size for the same lines, drawn the same way, its text and
// accessible name as set. It lays its text out itself; selectable ones
// (TextSelectableByMouse) select along its own lines, and copy and the
// keyboard go through QLabel as before.
//
// Options: a line height of its own, each line centred in its line box as
// CSS places text (ParagraphLabel); balanced lines, as short as the number
// of lines allows, for headings and short messages (BalancedLabel).
class POLANICA_APP_EXPORT TextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TextLabel(const QString &text = {}, QWidget *parent = nullptr);
    ~TextLabel() override;
    Q_DISABLE_COPY_MOVE(TextLabel)

    // Lines `px` apart; 0 (the default) for the font's own spacing.
    void setLineHeight(int px);
    int lineHeight() const { return m_lineHeight; }
    void setBalanced(bool balanced);
    bool isBalanced() const { return m_balanced; }

    // The lines drawn at a text width of `textWidth` (the label's own when
    // -1), without their trailing white space.
    QStringList lines(int textWidth = -1) const;
    // The narrowest text width, down to half of `textWidth`, that keeps the
    // number of lines at `textWidth`.
    int balancedTextWidth(int textWidth) const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The text shaped once for its font; made again when the text or the
    // font changed.
    const ShapedText &shaped() const;
    QList<LineBreaking::Line> linesAt(int textWidth) const;
    // Lays the shaped text out in `lines`; the height it takes.
    qreal layOut(const QList<LineBreaking::Line> &lines) const;
    // Lays the text out at the label's width and places every line as the
    // alignment says; where the lines' origin stands in the label.
    QPointF placeLines() const;
    // The text width of the lines drawn in a label `width` wide.
    int textWidthFor(int width) const;
    // The size of the text at `textWidth` (unbroken when negative), as a
    // plain QLabel measures it, margins included.
    QSize sizeAt(int textWidth) const;
    int naturalLineHeight() const;
    // Whether QLabel drew this label through its text control (a selectable
    // text), whose lines stand on whole pixels.
    bool placedLikeTextControl() const;
    bool selectsWithMouse() const;
    int positionAt(const QPoint &point) const;
    void forget();

    int m_lineHeight = 0;
    bool m_balanced = false;
    mutable std::unique_ptr<ShapedText> m_shaped;
    // Line breaks remembered for the widths asked.
    mutable QHash<int, QList<LineBreaking::Line>> m_lines;
    // The lines placeLines() laid out last.
    mutable QList<LineBreaking::Line> m_laidLines;
    int m_selectionAnchor = -1;
};
