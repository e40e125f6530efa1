/*
 * Breaks, measures, paints and selects a label's text without QLabel's own layout. shaped() keeps
 * the text shaped for the current font, linesAt() takes line breaks from it and remembers them by
 * width, and layOut() stacks those lines vertically. The size methods build on these. placeLines()
 * adds the horizontal alignment and returns the origin; painting and pointer handling both start
 * there, so a click meets the text where it is drawn. The selection itself is stored by QLabel.
 * The caches are mutable because const size queries fill them.
 */
#include "text_label.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Wider than this a paragraph with a line height of its own asks for no more
// room: about 40 ideographs.
constexpr int kPreferredWidthInEms = 40;
// A width no line reaches.
constexpr int kUnbroken = 1'000'000;
// Line breaks kept for this many widths at most.
constexpr qsizetype kRememberedWidths = 32;

bool isWhite(QChar c)
{
    return c.isSpace() || c == QChar::LineSeparator;
}

} // namespace

TextLabel::TextLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // Qt's default would guess the format from the text; as plain text, something like "<b>" is
    // shown as typed.
    setTextFormat(Qt::PlainText);
}

TextLabel::~TextLabel() = default;

void TextLabel::setLineHeight(int px)
{
    if (px == m_lineHeight)
        return;
    m_lineHeight = px;
    forget();
    updateGeometry();
    update();
}

void TextLabel::setBalanced(bool balanced)
{
    if (balanced == m_balanced)
        return;
    m_balanced = balanced;
    // The remembered breaks are keyed by width alone, so those made under the other setting would
    // still be found.
    forget();
    update();
}

// Destroys the ShapedText, so a reference taken from shaped() must not be used after this.
void TextLabel::forget()
{
    m_shaped.reset();
    m_lines.clear();
}

// QLabel::setText() is not virtual, so a new text is noticed here, by comparison at each use,
// rather than when it is set. The breaks are dropped along with the old shaping because their
// positions count into the old text. The reference returned holds until the next rebuild or
// forget().
const ShapedText &TextLabel::shaped() const
{
    if (m_shaped && m_shaped->text() == text() && m_shaped->font() == font())
        return *m_shaped;
    m_lines.clear();
    m_shaped = std::make_unique<ShapedText>(text(), font(), const_cast<TextLabel *>(this));
    return *m_shaped;
}

// Without word wrap every width becomes kUnbroken, so all of them share one entry. For a balanced
// label the key is still the width asked for: if 300 balances to 180, the breaks made at 180 are
// stored under 300.
QList<LineBreaking::Line> TextLabel::linesAt(int textWidth) const
{
    const ShapedText &s = shaped();
    if (!wordWrap())
        textWidth = kUnbroken;
    if (const auto found = m_lines.constFind(textWidth); found != m_lines.cend())
        return *found;
    qreal width = textWidth;
    if (m_balanced && textWidth < kUnbroken)
        width = s.balancedWidth(textWidth);
    QList<LineBreaking::Line> lines = s.breakLines(width);
    // Resizing the window by hand asks for a new width at every step.
    if (m_lines.size() >= kRememberedWidths)
        m_lines.clear();
    m_lines.insert(textWidth, lines);
    return lines;
}

QStringList TextLabel::lines(int textWidth) const
{
    if (textWidth < 0)
        textWidth = textWidthFor(width());
    QStringList result;
    const QString all = text();
    for (const LineBreaking::Line &line : linesAt(textWidth)) {
        QString part = all.mid(line.start, line.length);
        while (!part.isEmpty() && isWhite(part.back()))
            part.chop(1);
        result.append(part);
    }
    return result;
}

int TextLabel::balancedTextWidth(int textWidth) const
{
    if (!wordWrap())
        return textWidth;
    // Rounded up, since a box rounded down could be narrower than its lines: 180.2 gives 181.
    return int(std::ceil(shaped().balancedWidth(textWidth)));
}

int TextLabel::naturalLineHeight() const
{
    return QFontMetrics(font()).height();
}

// Sets only the y of each line and leaves x as it was; placeLines() sets x later. The height
// returned leaves out all margins.
qreal TextLabel::layOut(const QList<LineBreaking::Line> &lines) const
{
    const ShapedText &s = shaped();
    QTextLayout &layout = s.layOut(lines);
    // Placed as QLabel places them: a plain label's on whole pixels one
    // below the other, a selectable one's (its text control) each a whole
    // number of pixels high; with a line height of their own each centred in
    // its line box, or, selectable, with the baseline at four fifths of it
    // (Qt's rich text, which such a label was).
    qreal height = 0;
    const QFontMetricsF metrics(s.font());
    const qreal leading = metrics.leading();
    const qreal ascentAndDescent = metrics.ascent() + metrics.descent();
    const bool control = placedLikeTextControl();
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        qreal y = 0;
        if (m_lineHeight > 0 && control) {
            // Solves for the top that puts the baseline at four fifths: with a line height of 30,
            // an ascent of 16 and no leading, the first y is 8 and its baseline 8 + 16 = 24.
            y = i * m_lineHeight - (line.ascent() + std::max(line.leading(), qreal(0)) - m_lineHeight * 4.0 / 5.0);
        } else if (m_lineHeight > 0) {
            // With a line height of 30 and 20 for ascent and descent, the lines start at 5, 35 and
            // 65.
            y = i * m_lineHeight + (m_lineHeight - ascentAndDescent) / 2;
        } else if (control) {
            y = height;
            height += std::ceil(line.ascent() + line.descent());
        } else {
            height = std::ceil(height + leading);
            y = height;
            height += line.ascent() + line.descent();
        }
        line.setPosition(QPointF(line.position().x(), y));
    }
    // Counts the lines asked for, not those in the layout, so a final empty line gets its full
    // line height.
    if (m_lineHeight > 0)
        return qreal(lines.size()) * m_lineHeight;
    // A line the layout has no text for ("\n" at the end) still takes room.
    for (qsizetype i = layout.lineCount(); i < lines.size(); ++i)
        height = std::ceil(height + leading) + ascentAndDescent;
    return height;
}

int TextLabel::textWidthFor(int width) const
{
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right() - 2 * margin();
}

QSize TextLabel::sizeAt(int textWidth) const
{
    const QList<LineBreaking::Line> lines = linesAt(textWidth < 0 ? kUnbroken : textWidth);
    const qreal height = layOut(lines);
    qreal widest = 0;
    // The layout is fetched again for its widths; the widest line, not the width asked for,
    // decides the result, so a short text gives a narrow size.
    const QTextLayout &layout = shaped().layOut(lines);
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    const QMargins margins = contentsMargins();
    const int extra = 2 * margin();
    return QSize(int(std::ceil(widest)) + extra + margins.left() + margins.right(),
                 int(std::ceil(height)) + extra + margins.top() + margins.bottom());
}

bool TextLabel::hasHeightForWidth() const
{
    return QLabel::hasHeightForWidth();
}

int TextLabel::heightForWidth(int width) const
{
    if (m_lineHeight > 0) {
        const QMargins margins = contentsMargins();
        // An empty text counts as no lines, leaving just the margins. Otherwise the breaks alone
        // are enough and nothing is laid out: 3 lines of 24 with a margin() of 2 give 76.
        const int count = text().isEmpty() ? 0 : int(linesAt(textWidthFor(width)).size());
        return count * m_lineHeight + margins.top() + margins.bottom() + 2 * margin();
    }
    return sizeAt(textWidthFor(width)).height();
}

QSize TextLabel::sizeHint() const
{
    // A style sheet may still change the font, so it has to be applied before anything is
    // measured.
    ensurePolished();
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * margin();
    if (m_lineHeight > 0) {
        // With a natural line height of 20 the cap is 800: a text 300 wide asks for 300, one 1200
        // wide asks for 800 and the height its lines take there.
        const int preferred = naturalLineHeight() * kPreferredWidthInEms;
        const int width = std::min(int(std::ceil(shaped().unbrokenWidth())), preferred) + extra;
        return QSize(width, heightForWidth(width)).expandedTo(minimumSize());
    }
    if (!wordWrap())
        return sizeAt(-1).expandedTo(minimumSize());
    // As QLabel tries its widths: 80 average characters, then half and a
    // quarter of that while the text stays short.
    const QFontMetrics metrics(font());
    const int tried = std::min(metrics.averageCharWidth() * 80, maximumSize().width()) - extra;
    QSize size = sizeAt(tried);
    // With characters 7 wide, line spacing 18 and no margins, `tried` is 560. A result under 72
    // high and over 280 wide is measured again at 280; if the size is then under 36 high and over
    // 140 wide, 140 is used.
    if (size.height() < 4 * metrics.lineSpacing() && size.width() - extra > tried / 2)
        size = sizeAt(tried / 2);
    if (size.height() < 2 * metrics.lineSpacing() && size.width() - extra > tried / 4)
        size = sizeAt(tried / 4);
    return size.expandedTo(minimumSize());
}

// The narrowest width is that of the widest piece. A label that does not wrap cannot get narrower
// by breaking, so its minimum is its size hint.
QSize TextLabel::minimumSizeHint() const
{
    ensurePolished();
    const QMargins margins = contentsMargins();
    const int extraWidth = margins.left() + margins.right() + 2 * margin();
    const int extraHeight = margins.top() + margins.bottom() + 2 * margin();
    const int piece = int(std::ceil(shaped().widestPiece())) + extraWidth;
    if (m_lineHeight > 0)
        return QSize(piece, m_lineHeight + extraHeight);
    if (!wordWrap())
        return sizeHint();
    // The height at this narrow width would be far larger; the smaller of the unbroken and the
    // preferred height is asked for instead, and heightForWidth() tells layouts the real one.
    return QSize(piece, std::min(sizeAt(-1).height(), sizeHint().height()));
}

QPointF TextLabel::placeLines() const
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QList<LineBreaking::Line> lines = linesAt(area.width());
    // Kept so that paintEvent() and positionAt() ask for exactly the lines placed here.
    m_laidLines = lines;
    const qreal height = layOut(lines);
    QRect box = area;
    // Swaps left and right for a right-to-left label, so the tests below can use plain sides.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (m_balanced && wordWrap()) {
        // The narrower box is aligned within the area first, then each line within the box: a
        // centred box of 200 in an area of 300 starts 50 in.
        box.setWidth(std::min(area.width(), balancedTextWidth(area.width())));
        if (align & Qt::AlignHCenter)
            box.moveLeft(area.left() + (area.width() - box.width()) / 2);
        else if (align & Qt::AlignRight)
            box.moveRight(area.right());
    }
    // Each line along the box as the alignment says.
    QTextLayout &layout = shaped().layOut(lines);
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        qreal x = 0;
        if (align & Qt::AlignRight)
            x = box.width() - line.horizontalAdvance();
        else if (align & Qt::AlignHCenter)
            x = (box.width() - line.horizontalAdvance()) / 2;
        // Reads back the y that layOut() set, so asking again for the same lines must return the
        // layout with its positions kept.
        line.setPosition(QPointF(x, line.position().y()));
    }
    qreal y = 0;
    // With a line height of its own the text starts at the top of the area, whatever the vertical
    // alignment.
    if (m_lineHeight <= 0) {
        if (align & Qt::AlignBottom)
            y = box.height() - height;
        else if (align & Qt::AlignVCenter)
            y = (box.height() - height) / 2;
    }
    // A selectable text too tall for its box starts at the top instead of running out above it: -3
    // becomes 0, and 4.5 becomes 4. A plain one keeps its negative offset.
    if (placedLikeTextControl())
        y = std::floor(std::max(y, qreal(0)));
    return QPointF(box.x(), box.y() + y);
}

void TextLabel::paintEvent(QPaintEvent *)
{
    if (text().isEmpty())
        return;
    // Must come before the drawing below, as it sets both the line positions and m_laidLines for
    // the current width.
    const QPointF origin = placeLines();
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    QList<QTextLayout::FormatRange> selections;
    // QLabel is not asked to paint, so its selection has to be drawn here; its start and length
    // are used directly as positions in the layout.
    if (hasSelectedText()) {
        QTextLayout::FormatRange selected;
        selected.start = selectionStart();
        selected.length = int(selectedText().size());
        selected.format.setBackground(option.palette.brush(QPalette::Highlight));
        selected.format.setForeground(option.palette.brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    shaped().layOut(m_laidLines).draw(&painter, origin, selections);
}

void TextLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        // shaped() compares just text and font, so a new style or layout direction would otherwise
        // go unnoticed.
        forget();
        break;
    default:
        break;
    }
}

// Selecting by keyboard alone is enough here, whereas the mouse handlers ask selectsWithMouse().
bool TextLabel::placedLikeTextControl() const
{
    return textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool TextLabel::selectsWithMouse() const
{
    return textInteractionFlags() & Qt::TextSelectableByMouse;
}

int TextLabel::positionAt(const QPoint &point) const
{
    // Where the lines stand as painted.
    const QPointF origin = placeLines();
    const QTextLayout &layout = shaped().layOut(m_laidLines);
    if (layout.lineCount() == 0)
        return 0;
    const QPointF at = QPointF(point) - origin;
    int index = 0;
    // Stops at the last line whose top is not below the point. With tops at 0, 20 and 40, a y of
    // 25 finds the second line, -5 the first and 90 the last.
    while (index + 1 < layout.lineCount() && at.y() >= layout.lineAt(index + 1).y())
        ++index;
    const QTextLine line = layout.lineAt(index);
    return std::clamp(line.xToCursor(at.x() - line.x()), 0, int(text().size()));
}

void TextLabel::mousePressEvent(QMouseEvent *event)
{
    if (!selectsWithMouse() || event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_selectionAnchor = positionAt(event->position().toPoint());
    // An empty selection at the anchor clears the earlier one, and a plain click therefore leaves
    // nothing selected.
    setSelection(m_selectionAnchor, 0);
    update();
    event->accept();
}

void TextLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (!selectsWithMouse() || m_selectionAnchor < 0 || !(event->buttons() & Qt::LeftButton)) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    const int position = positionAt(event->position().toPoint());
    // setSelection() wants a start and a length, so dragging backwards is turned round: anchor 8
    // and pointer 3 give start 3, length 5.
    setSelection(std::min(position, m_selectionAnchor), std::abs(position - m_selectionAnchor));
    update();
    event->accept();
}

void TextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!selectsWithMouse() || event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // Ends the drag: at -1, mouseMoveEvent() leaves moves to QLabel until the next press sets an
    // anchor.
    m_selectionAnchor = -1;
    // Where the platform has a selection clipboard, the selection goes there,
    // as from any text.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection()) {
        QString selected = selectedText();
        // Qt's text cursor marks the breaks between paragraphs with U+2029, which other programs
        // may not take as a new line.
        selected.replace(QChar::ParagraphSeparator, u'\n');
        clipboard->setText(selected, QClipboard::Selection);
    }
    event->accept();
}

void TextLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!selectsWithMouse() || event->button() != Qt::LeftButton) {
        QLabel::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer.
    const int position = positionAt(event->position().toPoint());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text());
    words.setPosition(position);
    // A position already on a boundary starts the word there. In "one two", position 4 selects 4
    // to 7; position 5 goes back to 4 and selects the same.
    const qsizetype start = words.isAtBoundary() ? position : words.toPreviousBoundary();
    // toPreviousBoundary() has moved the finder, so it is set back before looking for the end.
    words.setPosition(position);
    qsizetype end = words.toNextBoundary();
    // At the end of the text there is no next boundary; `end` then equals `start` and the
    // selection is left alone.
    if (end < 0)
        end = text().size();
    if (start >= 0 && end > start)
        setSelection(int(start), int(end - start));
    update();
    event->accept();
}
