#include "pdf_line_breaker.h"

#include <QTextBoundaryFinder>

#include <array>

namespace PdfLineBreaker {
namespace {

// Closing brackets and quotes, punctuation, iteration and prolonged sound
// marks, middle dots, dashes, wave dashes and leaders, small kana, and signs
// written after a number.
constexpr QStringView kNoStart =
    u"、。，．,.：；:;？！?!‼⁇⁈⁉）］｝〕〉》」』】〙〗〟’”｠»)]}"
    u"゛゜ヽヾゝゞ々〻ー―‐‑–—…‥・･〜～゠"
    u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    u"｡､｣ｧｨｩｪｫｬｭｮｯｰﾞﾟ％%‰℃°′″¢";

// Opening brackets and quotes, and signs written before a number.
constexpr QStringView kNoEnd = u"（［｛〔〈《「『【〘〖〝‘“｟«([{＄$￥¥£＃#";

// Units and counters that stay with the number before them, also in a row
// (3,500万円, 3ヶ月, 1丁目).
constexpr QStringView kUnits = u"年月日時分秒週畳帖坪㎡㎥㎝㎜㎞㎏円万億兆千百十%％‰℃度倍割階台人名件個回歳才本枚冊点部室棟戸号番丁目ヶケヵカか";

// Marks that join the two ends of a range (30〜35).
constexpr QStringView kRangeMarks = u"〜～~-‐–—";

// Where a word wider than the line may be broken: after these...
constexpr QStringView kBreakAfterInWord = u"/@.";
// ...or before a hyphen, which then starts the next line.
constexpr char16_t kHyphen = u'-';

enum Flag : quint8 { NoStart = 1, NoEnd = 2, Unit = 4, RangeMark = 8, BreakAfterInWord = 16 };

// The sets above, as flags of every character of the Basic Multilingual
// Plane: looked up several times for every character of a text.
bool has(char32_t c, Flag flag)
{
    using Table = std::array<quint8, 0x10000>;
    static const Table table = [] {
        Table flags{};
        const auto mark = [&flags](QStringView set, Flag f) {
            for (const QChar member : set)
                flags[member.unicode()] |= f;
        };
        mark(kNoStart, NoStart);
        mark(kNoEnd, NoEnd);
        mark(kUnits, Unit);
        mark(kRangeMarks, RangeMark);
        mark(kBreakAfterInWord, BreakAfterInWord);
        return flags;
    }();
    return c <= 0xFFFF && (table[c] & flag) != 0;
}

bool isDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= 0xFF10 && c <= 0xFF19);
}

bool isFullWidthLetterOrDigit(char32_t c)
{
    return (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
}

// Characters of East Asian text (wide or full-width ones, and half-width
// katakana): a line may break between them, and justification spaces them.
// Everything else that is not white space is set as Latin text, in words.
bool isEastAsian(char32_t c)
{
    static constexpr std::array<std::pair<char32_t, char32_t>, 15> ranges{{
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
        {0xFF61, 0xFFDC}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
    }};
    for (const auto &[first, last] : ranges) {
        if (c < first)
            return false;
        if (c <= last)
            return true;
    }
    return false;
}

char32_t codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

enum Level : char { Normal = 1, InWord = 2, AnyCharacter = 3, Anywhere = 4 };
constexpr int kLevels = 3; // Anywhere needs no table

class ParagraphBreaker final
{
public:
    ParagraphBreaker(const Measured &paragraph, qreal width, qreal em)
        : m_text(paragraph.text)
        , m_bounds(paragraph.bounds)
        , m_x(paragraph.x)
        , m_width(width)
        , m_em(em)
        , m_units(qsizetype(paragraph.bounds.size()) - 1)
    {
        classify();
    }
    Q_DISABLE_COPY_MOVE(ParagraphBreaker)

    Result run()
    {
        Result result;
        if (m_units <= 0) {
            result.lines.push_back({});
            result.stretchBefore = std::move(m_stretchBefore);
            return result;
        }
        // Slack for the rounding of sums of advances.
        const qreal limit = m_width + m_em * 1e-6;
        qsizetype start = 0;
        qsizetype fit = 0; // the furthest break after which [start, fit) shows within the width
        while (start < m_units) {
            fit = qMax(fit, start);
            while (fit < m_units && m_x[std::size_t(visibleEnd(start, fit + 1))] - m_x[std::size_t(start)] <= limit)
                ++fit;
            if (fit == m_units) {
                result.lines.push_back({start, visibleEnd(start, m_units), m_units, 0});
                break;
            }
            qsizetype end = -1;
            for (int level = 0; level < kLevels && end < 0; ++level) {
                const qsizetype candidate = m_latest[std::size_t(level)][std::size_t(fit)];
                if (candidate > start)
                    end = candidate;
            }
            if (end < 0)
                end = qMax(fit, start + 1);
            const qsizetype shown = visibleEnd(start, end);
            while (end < m_units && m_space[std::size_t(end)])
                ++end;
            result.lines.push_back({start, shown, end, stretch(start, shown)});
            start = end;
        }
        result.stretchBefore = std::move(m_stretchBefore);
        return result;
    }

private:
    // The end of [start, end) without the white space it ends with.
    qsizetype visibleEnd(qsizetype start, qsizetype end) const
    {
        return qMax(start, m_visible[std::size_t(end)]);
    }

    qreal stretch(qsizetype start, qsizetype shown) const
    {
        if (shown <= start)
            return 0;
        const qsizetype points = m_pointsBefore[std::size_t(shown)] - m_pointsBefore[std::size_t(start) + 1];
        if (points <= 0)
            return 0;
        const qreal missing = m_width - (m_x[std::size_t(shown)] - m_x[std::size_t(start)]);
        return qBound(qreal(0), missing / qreal(points), kMaxStretch * m_em);
    }

    void classify()
    {
        const std::size_t n = std::size_t(m_units);
        m_codePoint.resize(n);
        m_space.assign(n + 1, false);
        for (std::size_t i = 0; i < n; ++i) {
            m_codePoint[i] = codePointAt(m_text, m_bounds[i]);
            m_space[i] = isBreakSpace(m_codePoint[i]);
        }

        m_visible.resize(n + 1);
        m_visible[0] = 0;
        for (std::size_t i = 1; i <= n; ++i)
            m_visible[i] = m_space[i - 1] ? m_visible[i - 1] : qsizetype(i);

        std::vector<bool> unicodeBreak(std::size_t(m_text.size()) + 1, false);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text.data(), m_text.size());
        for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
            unicodeBreak[std::size_t(at)] = true;

        // chain[i]: unit i - 1 ends a number, or a number with its units.
        std::vector<bool> chain(n + 1, false);
        for (std::size_t i = 1; i <= n; ++i) {
            const char32_t before = m_codePoint[i - 1];
            chain[i] = isDigit(before) || (has(before, Unit) && chain[i - 1]);
        }

        for (auto &latest : m_latest)
            latest.assign(n + 1, -1);
        m_stretchBefore.assign(n + 1, false);
        m_pointsBefore.assign(n + 2, 0);
        qsizetype lastShown = -1; // the last unit before i that is not white space
        for (std::size_t i = 1; i <= n; ++i) {
            if (!m_space[i - 1])
                lastShown = qsizetype(i - 1);
            const Level level = i < n ? breakLevel(i, lastShown, unicodeBreak, chain) : Normal;
            for (int l = 0; l < kLevels; ++l) {
                m_latest[std::size_t(l)][i] = level <= l + 1 ? qsizetype(i) : m_latest[std::size_t(l)][i - 1];
            }
            if (i < n) {
                const char32_t before = m_codePoint[i - 1];
                const char32_t after = m_codePoint[i];
                m_stretchBefore[i] = !m_space[i]
                                     && (isEastAsian(before) || isEastAsian(after) || m_space[i - 1]);
            }
            m_pointsBefore[i + 1] = m_pointsBefore[i] + (m_stretchBefore[i] ? 1 : 0);
        }
    }

    // How hard it is to break before unit i.
    Level breakLevel(std::size_t i, qsizetype lastShown, const std::vector<bool> &unicodeBreak,
                     const std::vector<bool> &chain) const
    {
        if (m_space[i])
            return Anywhere; // the break comes after the white space
        const char32_t after = m_codePoint[i];
        if (lastShown < 0)
            return Anywhere; // white space opening the paragraph stays with what follows
        const char32_t before = m_codePoint[std::size_t(lastShown)];
        const bool kinsoku = mayEndLine(before) && mayStartLine(after);
        if (m_space[i - 1])
            return kinsoku ? Normal : Anywhere;
        if (!kinsoku)
            return Anywhere;
        if (!isEastAsian(before) && !isEastAsian(after)) {
            // Inside a Latin word, an address or a number.
            if ((has(before, BreakAfterInWord) && after != before) || (after == kHyphen && before != kHyphen))
                return InWord;
            return AnyCharacter;
        }
        if (!unicodeBreak[std::size_t(m_bounds[i])])
            return AnyCharacter;
        if (isFullWidthLetterOrDigit(before) && isFullWidthLetterOrDigit(after))
            return AnyCharacter;
        if (chain[i] && has(after, Unit))
            return AnyCharacter;
        const bool rangeMarkAfter = has(after, RangeMark) && chain[i] && i + 1 < std::size_t(m_units)
                                    && isDigit(m_codePoint[i + 1]);
        const bool rangeMarkBefore = has(before, RangeMark) && isDigit(after) && chain[i - 1];
        if (rangeMarkAfter || rangeMarkBefore)
            return AnyCharacter;
        return Normal;
    }

    QStringView m_text;
    const std::vector<qsizetype> &m_bounds;
    const std::vector<qreal> &m_x;
    qreal m_width;
    qreal m_em;
    qsizetype m_units;
    std::vector<char32_t> m_codePoint;
    std::vector<bool> m_space;
    std::vector<qsizetype> m_visible;
    // m_latest[l][i]: the latest break at or before i allowed at level l + 1 or easier.
    std::array<std::vector<qsizetype>, kLevels> m_latest;
    std::vector<bool> m_stretchBefore;
    // m_pointsBefore[i + 1]: justification points before units 1 .. i.
    std::vector<qsizetype> m_pointsBefore;
};

} // namespace

bool mayStartLine(char32_t c)
{
    return !has(c, NoStart);
}

bool mayEndLine(char32_t c)
{
    return !has(c, NoEnd);
}

bool isBreakSpace(char32_t c)
{
    if (c == U'\t')
        return true;
    if (c == 0xA0 || c == 0x2007 || c == 0x202F)
        return false;
    return QChar::category(c) == QChar::Separator_Space;
}

std::vector<qsizetype> graphemeBounds(QStringView text)
{
    std::vector<qsizetype> bounds{0};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
        bounds.push_back(at);
    if (bounds.back() != text.size())
        bounds.push_back(text.size());
    return bounds;
}

Result breakLines(const Measured &paragraph, qreal width, qreal em)
{
    return ParagraphBreaker(paragraph, width, em).run();
}

} // namespace PdfLineBreaker
