/*
 * Breaks and paints plain text with a fixed line height through a QTextLayout of its own.
 * layoutAt() breaks that one layout again when another width is asked for, and widestLine() and
 * paintEvent() read whatever width it was last broken at, so each needs a layoutAt() call before
 * it. Line counts by width and the two widths behind the size hints are remembered until
 * setParagraph() or changeEvent() drops them through forgetLayout().
 */
#include "paragraph_label.h"

#include <QEvent>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Wider than this, a paragraph asks for no more room: about 40 ideographs.
constexpr int kPreferredWidthInEms = 40;
// A width no line of a paragraph reaches.
constexpr int kUnwrapped = 1'000'000;
// Line counts kept for this many widths at most.
constexpr qsizetype kRememberedWidths = 32;

} // namespace

ParagraphLabel::ParagraphLabel(int lineHeightPx, QWidget *parent)
    : QLabel(parent)
    , m_lineHeight(lineHeightPx)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

ParagraphLabel::~ParagraphLabel() = default;

void ParagraphLabel::setParagraph(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    // The remembered values belong to the old text and have to go before the parent layout asks
    // for sizes again.
    forgetLayout();
    updateGeometry();
    update();
}

void ParagraphLabel::forgetLayout()
{
    m_layout.reset();
    m_layoutWidth = -1;
    m_lineCounts.clear();
    // Negative means not measured yet; the size hints fill these in when first asked.
    m_naturalWidth = -1;
    m_minimumWidth = -1;
}

int ParagraphLabel::layoutAt(int textWidth) const
{
    if (!m_layout) {
        QString text = this->text();
        // QTextLayout does not start a new line at a line feed, but does at a line separator.
        text.replace(u'\n', QChar::LineSeparator);
        m_layout = std::make_unique<QTextLayout>(text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(Qt::AlignLeft);
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
        m_layoutWidth = -1;
    }
    if (textWidth != m_layoutWidth) {
        const QFontMetricsF metrics(font());
        // Each line centred in its line box, as CSS places text in its line height.
        const qreal halfLeading = (m_lineHeight - (metrics.ascent() + metrics.descent())) / 2;
        int lines = 0;
        m_layout->beginLayout();
        for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
            line.setLineWidth(std::max(textWidth, 0));
            // With a line height of 24 and glyphs 18 high, the half leading is 3 and the lines
            // start at 3, 27 and 51.
            line.setPosition(QPointF(0, lines * m_lineHeight + halfLeading));
            ++lines;
        }
        m_layout->endLayout();
        m_layoutWidth = textWidth;
        // Resizing the window by hand asks for a new width at every step.
        if (m_lineCounts.size() >= kRememberedWidths)
            m_lineCounts.clear();
        m_lineCounts.insert(textWidth, lines);
    }
    return m_layout->lineCount();
}

int ParagraphLabel::linesAt(int textWidth) const
{
    // A known width is answered without breaking the layout again, which leaves it at the width it
    // has, often the painted one.
    if (const auto found = m_lineCounts.constFind(textWidth); found != m_lineCounts.cend())
        return *found;
    return layoutAt(textWidth);
}

int ParagraphLabel::widestLine() const
{
    qreal widest = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i)
        widest = std::max(widest, m_layout->lineAt(i).naturalTextWidth());
    // Rounded up, since a width even a fraction too small would wrap the longest line.
    return int(std::ceil(widest));
}

int ParagraphLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int textWidth = width - margins.left() - margins.right();
    // Empty text counts as no line at all, so only the margins remain.
    const int lines = text().isEmpty() ? 0 : linesAt(textWidth);
    return lines * m_lineHeight + margins.top() + margins.bottom();
}

QSize ParagraphLabel::sizeHint() const
{
    if (m_naturalWidth < 0) {
        // Unwrapped, every line at its own length.
        layoutAt(kUnwrapped);
        m_naturalWidth = widestLine();
    }
    const QMargins margins = contentsMargins();
    // The em is taken as the font's height: at 20 the limit is 800, so a text 1000 wide asks for
    // 800 and the height of its wrapped lines.
    const int preferred = QFontMetrics(font()).height() * kPreferredWidthInEms;
    const int width = std::min(m_naturalWidth, preferred) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize ParagraphLabel::minimumSizeHint() const
{
    // At width 0 the wrap mode also breaks inside words, so the result is about the widest
    // character, not the longest word.
    if (m_minimumWidth < 0) {
        // The widest piece that cannot be broken.
        layoutAt(0);
        m_minimumWidth = widestLine();
    }
    const QMargins margins = contentsMargins();
    return {m_minimumWidth + margins.left() + margins.right(), m_lineHeight + margins.top() + margins.bottom()};
}

void ParagraphLabel::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    if (text().isEmpty() || area.isEmpty())
        return;
    // Size queries may have left the layout at another width, so it is brought back to the painted
    // one.
    layoutAt(area.width());
    QPainter painter(this);
    // An enabled label keeps the active colour even in an inactive window.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    m_layout->draw(&painter, area.topLeft());
}

void ParagraphLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        // The layout holds the font it was made with, so it has to be made anew. Changed margins
        // need no such step, as they only lead to another text width.
        forgetLayout();
        break;
    default:
        break;
    }
}
