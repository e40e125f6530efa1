#pragma once

#include "app_export.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

// Where the program's texts break into lines: one rule for every label, table
// cell and dialog body, on Japanese and Latin text alike.
//
// - A text that fits stays on one line; lines are filled as far as they go.
// - Lines break where a reader expects a new line: after spaces and after
//   "、" "。" and closing brackets first, then where a run of hiragana ends
//   and a word of kanji, katakana or Latin letters begins (between phrases),
//   then between kanji and katakana; only a phrase longer than a line is
//   broken inside, between characters.
// - Japanese line-break rules (kinsoku) always hold: no line starts with a
//   closing bracket, "、" "。" "・" "ー", a small kana or an iteration mark,
//   and none ends with an opening bracket; grapheme clusters, Latin words
//   and a number with its unit stay whole where they fit.
// - The last line of a paragraph never holds a single character alone.
// "\n" ends a paragraph. Widths come from a measure of the caller (the font
// that draws the text), so the rule is tested with made-up widths.
namespace LineBreaking {

// How good a place between two characters is for a line break.
enum class Rank : int {
    Never = 0,   // forbidden (kinsoku, inside a cluster or a Latin word)
    Inside = 1,  // inside a word: between kanji, within kana, a number and its unit
    Script = 2,  // between kanji and katakana or Latin letters
    Word = 3,    // where a run of hiragana ends and a new word begins
    Phrase = 4,  // after a space, "、", "。" or a closing bracket
};

// The rank of a break before each position of `text` (index 0 and positions
// inside a grapheme cluster are Never; "\n" is not treated here).
POLANICA_APP_EXPORT QList<Rank> ranks(QStringView text);

// The width of text[from, to), trailing white space not counted.
using Measure = std::function<qreal(int from, int to)>;

struct Line
{
    int start;
    int length;
};

// How lines are filled: breaking at the best place near each line's end
// (the rule above), or as full as the rule allows (for a few lines that
// must hold a long text, as a table cell's).
enum class Filling { ByPhrase, Full };

// The lines of `text` at `width`. Lines keep their white space (a line
// ending in spaces lets them hang past the width) and, but for the last,
// their "\n".
POLANICA_APP_EXPORT QList<Line> breakLines(const QString &text, qreal width, const Measure &measure,
                                           Filling filling = Filling::ByPhrase);

// The narrowest width, down to half of `width`, at which `text` takes no
// more lines than at `width`: balanced lines for headings and short
// messages, none ending with a word or two alone.
POLANICA_APP_EXPORT qreal balancedWidth(const QString &text, qreal width, const Measure &measure);

} // namespace LineBreaking
