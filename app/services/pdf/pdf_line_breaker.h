#pragma once

#include <QStringView>
#include <QtGlobal>

#include <vector>

// Breaks paragraphs into lines the way Japanese text is set, in time linear
// in the paragraph's length.
//
// A paragraph is measured in units, its grapheme clusters. A line may end
// where Unicode line breaking allows it, except that
// - no line starts with closing brackets, punctuation, small kana or
//   prolonged sound marks, and none ends with an opening bracket (kinsoku);
// - a number stays with the unit or counter after it (2027年, 20畳, 3,500万円)
//   and a range stays whole (30〜35坪);
// - Latin words, e-mail addresses and URLs, and words of full-width letters,
//   stay whole. One wider than the line is broken after "/", "@" or "." or
//   before "-", so that no line ends as if hyphenated; failing those, between
//   any two characters the kinsoku rules allow, and failing that anywhere.
// White space at a break belongs to neither line: it hangs after the line.
// Every line but the last of its paragraph is justified: what the line lacks
// of the full width is spread over the places between characters where
// Japanese text takes extra space, at most kMaxStretch of an em at each, so
// that a reader never takes the spacing for a word space.
namespace PdfLineBreaker {

// The most extra space between two characters of a justified line, in ems.
inline constexpr qreal kMaxStretch = 0.08;

// One paragraph, measured: `bounds` holds the UTF-16 offset at which each
// unit starts and, last, the length of the text; `x` the pen position at
// each of those offsets (x.front() is 0).
struct Measured
{
    QStringView text;
    std::vector<qsizetype> bounds;
    std::vector<qreal> x;
};

// Units [start, visibleEnd) are shown; [visibleEnd, end) is the white space
// at the break. `stretch` is the extra space at each justification point of
// the line.
struct Line
{
    qsizetype start = 0;
    qsizetype visibleEnd = 0;
    qsizetype end = 0;
    qreal stretch = 0;
};

struct Result
{
    std::vector<Line> lines;
    // Per unit: whether a justified line puts extra space before it.
    std::vector<bool> stretchBefore;
};

// Lines of at most `width`, in the units of `x`; `em` is the font size in
// those units. An empty paragraph gives one empty line.
Result breakLines(const Measured &paragraph, qreal width, qreal em);

// The units of `text`: its grapheme clusters' offsets and, last, its length.
std::vector<qsizetype> graphemeBounds(QStringView text);

bool mayStartLine(char32_t c);
bool mayEndLine(char32_t c);
// White space that hangs at a break: spaces of every width but the no-break
// ones, and tabs.
bool isBreakSpace(char32_t c);

} // namespace PdfLineBreaker
