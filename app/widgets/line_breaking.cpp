#include "line_breaking.h"

#include <QTextBoundaryFinder>

#include <string_view>

#include <algorithm>
#include <cmath>

namespace {

using LineBreaking::Rank;

enum class Script { Hiragana, Kanji, Katakana, Letter, Digit, Space, Other };

Script scriptOf(char32_t c)
{
    if (c == 0x3005 || c == 0x3006 || c == 0x3007 || c == 0x30F6 || (c >= 0x3400 && c <= 0x4DBF)
        || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF))
        return Script::Kanji;
    if (c >= 0x3041 && c <= 0x309F)
        return Script::Hiragana;
    if ((c >= 0x30A1 && c <= 0x30FF && c != 0x30FB) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Katakana;
    if ((c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19))
        return Script::Digit;
    if (QChar::isSpace(c))
        return Script::Space;
    if (QChar::isLetter(c))
        return Script::Letter;
    return Script::Other;
}

bool isAmong(std::u16string_view characters, char32_t c)
{
    return c <= 0xFFFF && characters.find(char16_t(c)) != std::u16string_view::npos;
}

// No line starts with these (JIS X 4051's closing brackets, hyphens,
// dividing and middle punctuation, iteration marks, the prolonged sound mark
// and small kana, with the small katakana for Ainu).
bool startsNoLine(char32_t c)
{
    return (c >= 0x31F0 && c <= 0x31FF)
           || isAmong(u"、。，．,.・：；:;？！?!‼⁇⁈⁉）〕］｝〉》」』】〙〗〟’”｠»)]}‐゠–〜～ー"
                      u"ゝゞヽヾ々〻ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ%％゛゜",
                      c);
}

// No line ends with these (opening brackets and prefixed signs).
bool endsNoLine(char32_t c)
{
    return isAmong(u"（〔［｛〈《「『【〘〖〝‘“｟«([{￥＄¥$＃#", c);
}

// After these a phrase ends.
bool closesPhrase(char32_t c)
{
    return isAmong(u"、。，．,.：；:;？！?!‼）〕］｝〉》」』】〙〗〟’”｠»)]}", c);
}

bool opensPhrase(char32_t c)
{
    return isAmong(u"（〔［｛〈《「『【〘〖〝‘“｟«([{", c);
}

// One hiragana that ends a phrase of its own (a particle) after a word.
bool isParticle(char32_t c)
{
    return isAmong(u"をはがにでとのへもやかねよ", c);
}

bool isRangeMark(char32_t c)
{
    return c == u'〜' || c == u'～' || c == u'-' || c == u'‐' || c == u'−';
}

char32_t codePointBefore(QStringView text, int at)
{
    if (at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(at - 2), text.at(at - 1));
    return text.at(at - 1).unicode();
}

char32_t codePointAt(QStringView text, int at)
{
    if (at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    return text.at(at).unicode();
}

int codePointSizeBefore(QStringView text, int at)
{
    return at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate() ? 2 : 1;
}

// The rank of a place that the kinsoku rules and Unicode line breaking
// allow, by the characters either side of it.
Rank rankBetween(QStringView text, int at)
{
    const char32_t before = codePointBefore(text, at);
    const char32_t after = codePointAt(text, at);
    const Script a = scriptOf(before);
    const Script b = scriptOf(after);
    if (a == Script::Space || closesPhrase(before) || opensPhrase(after))
        return Rank::Phrase;
    if (isRangeMark(before) && b == Script::Digit)
        return Rank::Inside;
    switch (a) {
    case Script::Hiragana: {
        if (b == Script::Hiragana)
            return Rank::Inside;
        if (b == Script::Other)
            return Rank::Script;
        // The run of hiragana that ends here, and what stands before it.
        int runStart = at - codePointSizeBefore(text, at);
        while (runStart > 0 && scriptOf(codePointBefore(text, runStart)) == Script::Hiragana)
            runStart -= codePointSizeBefore(text, runStart);
        const bool single = runStart == at - codePointSizeBefore(text, at);
        const Script beforeRun = runStart > 0 ? scriptOf(codePointBefore(text, runStart)) : Script::Space;
        // "お名前", "ご本人": a prefix belongs to the word after it.
        if (single && (before == u'お' || before == u'ご') && beforeRun != Script::Kanji && beforeRun != Script::Katakana)
            return Rank::Inside;
        // "取り除く", "引き継ぐ": one kana inside a word of kanji.
        if (single && beforeRun == Script::Kanji && b == Script::Kanji && !isParticle(before))
            return Rank::Inside;
        return Rank::Word;
    }
    case Script::Kanji:
        return b == Script::Kanji || b == Script::Hiragana ? Rank::Inside : Rank::Script;
    case Script::Katakana:
        return b == Script::Katakana || b == Script::Hiragana ? Rank::Inside : Rank::Script;
    case Script::Digit:
        // A number keeps its unit or counter: "2階", "3件", "20畳".
        return b == Script::Kanji || b == Script::Hiragana || b == Script::Katakana ? Rank::Inside : Rank::Script;
    case Script::Letter:
        return b == Script::Hiragana ? Rank::Inside : Rank::Script;
    case Script::Space:
    case Script::Other:
        break;
    }
    return Rank::Script;
}

// Characters a last line must hold besides its closing punctuation and
// spaces.
int weightOf(QStringView text, int from, int to)
{
    while (to > from) {
        const char32_t c = codePointBefore(text, to);
        if (!QChar::isSpace(c) && !closesPhrase(c))
            break;
        to -= codePointSizeBefore(text, to);
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.sliced(from, to - from));
    int count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

// How far before the end of a line a better place is taken over a later,
// worse one: four characters, and never more than a third of the line, so
// that long texts still fill their lines.
constexpr qreal kSlackCharacters = 4;
constexpr qreal kSlackShare = 0.34;

} // namespace

namespace LineBreaking {

QList<Rank> ranks(QStringView text)
{
    const int size = int(text.size());
    QList<Rank> result(size + 1, Rank::Never);
    if (size == 0)
        return result;
    QList<bool> clusterStart(size + 1, false);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
        clusterStart[at] = true;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    for (qsizetype at = lines.toNextBoundary(); at > 0 && at < size; at = lines.toNextBoundary()) {
        const int i = int(at);
        if (!clusterStart[i] || !(lines.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity))
            continue;
        if (startsNoLine(codePointAt(text, i)) || endsNoLine(codePointBefore(text, i)))
            continue;
        result[i] = rankBetween(text, i);
    }
    return result;
}

QList<Line> breakLines(const QString &text, qreal width, const Measure &measure, Filling filling)
{
    QList<Line> result;
    const int size = int(text.size());
    int paragraph = 0;
    while (paragraph <= size) {
        int end = int(text.indexOf(u'\n', paragraph));
        const bool last = end < 0;
        if (last)
            end = size;
        const QStringView body = QStringView(text).sliced(paragraph, end - paragraph);
        const QList<Rank> places = ranks(body);
        QList<int> clusters; // cluster boundaries of the paragraph, as text positions
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, body);
        for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
            clusters.append(paragraph + int(at));
        const auto rankAt = [&](int position) { return places.at(position - paragraph); };

        int start = paragraph;
        while (true) {
            if (start >= end || measure(start, end) <= width) {
                result.append({start, end - start});
                break;
            }
            // The furthest cluster boundary that still fits; one cluster at
            // least, however wide.
            const auto first = std::upper_bound(clusters.cbegin(), clusters.cend(), start);
            auto fits = first;
            for (auto it = first; it != clusters.cend() && measure(start, *it) <= width; ++it)
                fits = it;
            const int furthest = *fits;
            // The best place near the end of the line: of the highest rank
            // there, the last one.
            const qreal filled = measure(start, furthest);
            const qreal perCharacter = filled / qreal(std::max<qsizetype>(1, fits - first + 1));
            const qreal least = filled - std::min(kSlackCharacters * perCharacter, kSlackShare * width);
            int chosen = -1;
            for (const Rank floor : {Rank::Phrase, Rank::Word, Rank::Script}) {
                if (filling == Filling::Full)
                    break;
                for (int at = furthest; at > start && chosen < 0; --at) {
                    if (rankAt(at) >= floor && measure(start, at) >= least)
                        chosen = at;
                }
                if (chosen >= 0)
                    break;
            }
            for (int at = furthest; at > start && chosen < 0; --at) {
                if (rankAt(at) != Rank::Never)
                    chosen = at;
            }
            if (chosen < 0) {
                // Nowhere in the line: a character or two more hang past
                // its end rather than a line start with "。" or a small
                // kana; a longer word (an address, a URL) is cut.
                chosen = furthest;
                const auto next = std::find_if(fits + 1, clusters.cend(), [&](int at) { return rankAt(at) != Rank::Never; });
                const bool onlyMarks = std::all_of(fits, next == clusters.cend() ? clusters.cend() - 1 : next, [&](int at) {
                    return at < end && startsNoLine(codePointAt(text, at));
                });
                if (onlyMarks || next - fits <= 2)
                    chosen = next == clusters.cend() ? end : *next;
            }
            // A last line of one character takes another one along.
            if (measure(chosen, end) <= width && weightOf(text, chosen, end) < 2) {
                for (int at = chosen - 1; at > start; --at) {
                    if (rankAt(at) != Rank::Never && weightOf(text, at, end) >= 2 && measure(at, end) <= width) {
                        chosen = at;
                        break;
                    }
                }
            }
            result.append({start, chosen - start});
            start = chosen;
            if (start >= end)
                break;
        }
        if (last)
            break;
        // The paragraph's last line holds its "\n".
        result.last().length += 1;
        paragraph = end + 1;
        if (paragraph == size) {
            result.append({size, 0});
            break;
        }
    }
    return result;
}

qreal balancedWidth(const QString &text, qreal width, const Measure &measure)
{
    const qsizetype lines = breakLines(text, width, measure).size();
    if (lines <= 1 || width <= 1)
        return width;
    qreal low = std::floor(width / 2);
    qreal high = width;
    if (breakLines(text, low, measure).size() <= lines)
        return low;
    while (high - low > 1) {
        const qreal middle = std::floor((low + high) / 2);
        if (breakLines(text, middle, measure).size() <= lines)
            high = middle;
        else
            low = middle;
    }
    return high;
}

} // namespace LineBreaking
