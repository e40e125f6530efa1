/*
 * Rewrites a TrueType font so that code points which share a glyph in its character map each get a
 * glyph of their own, as long as glyph numbers last, and gives the font a new tagged family name.
 * The input is split into tables that refer to the caller's bytes. The character map is read and
 * split first, because the list of copied glyphs it yields drives the outline, metric and count
 * tables. Changed tables replace the old ones in a map ordered by tag, and the file is then
 * written out with fresh checksums. Parsing goes through a bounds-checked reader that throws on
 * bad input, and the public entry point turns that into an empty result.
 */
#include "font_file_patcher.h"

#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace FontFilePatcher {
namespace {

// Thrown by the readers below on anything that does not fit the font format.
struct Malformed
{
};

// The array parameter accepts only literals of exactly four characters plus the terminator. The
// uchar casts keep a negative char from spreading sign bits over the other bytes. "cmap" becomes
// 0x636D6170.
constexpr quint32 makeTag(const char (&name)[5])
{
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16
           | quint32(uchar(name[2])) << 8 | quint32(uchar(name[3]));
}

// Because the first character is the top byte, comparing tags as numbers sorts them by their
// characters, capitals first. A std::map keyed by them therefore iterates in the order the table
// directory needs.
constexpr quint32 kCmap = makeTag("cmap");
constexpr quint32 kDsig = makeTag("DSIG");
constexpr quint32 kGlyf = makeTag("glyf");
constexpr quint32 kHdmx = makeTag("hdmx");
constexpr quint32 kHead = makeTag("head");
constexpr quint32 kHhea = makeTag("hhea");
constexpr quint32 kHmtx = makeTag("hmtx");
constexpr quint32 kLoca = makeTag("loca");
constexpr quint32 kLtsh = makeTag("LTSH");
constexpr quint32 kMaxp = makeTag("maxp");
constexpr quint32 kName = makeTag("name");
constexpr quint32 kPost = makeTag("post");
constexpr quint32 kVhea = makeTag("vhea");
constexpr quint32 kVmtx = makeTag("vmtx");

// Serves both as the highest accepted code point and as the cap on how many mappings a format 12
// table may produce.
constexpr char32_t kMaxCodePoint = 0x10FFFF;
// The glyph count is stored in 16 bits, in maxp and in the metric headers alike.
constexpr quint32 kMaxGlyphs = 0xFFFF;

// Big-endian reads with bounds checks.
class Reader
{
public:
    explicit Reader(QByteArrayView data)
        : m_data(data)
    {
    }

    qsizetype size() const { return m_data.size(); }

    // Throws Malformed unless the whole range lies inside the data. A zero length at the very end
    // is accepted.
    void require(qint64 offset, qint64 length) const
    {
        // The length is compared with what remains after the offset, so no sum of two values from
        // the file has to be formed here.
        if (offset < 0 || length < 0 || offset > m_data.size() || length > m_data.size() - offset)
            throw Malformed{};
    }

    quint16 u16(qint64 offset) const
    {
        require(offset, 2);
        return qFromBigEndian<quint16>(m_data.data() + offset);
    }

    qint16 i16(qint64 offset) const { return qint16(u16(offset)); }

    quint32 u32(qint64 offset) const
    {
        require(offset, 4);
        return qFromBigEndian<quint32>(m_data.data() + offset);
    }

    QByteArrayView view(qint64 offset, qint64 length) const
    {
        require(offset, length);
        return m_data.sliced(offset, length);
    }

private:
    // Not owned: the bytes must outlive the reader.
    QByteArrayView m_data;
};

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// Overwrites in place without a bounds check, as does set32. The caller must already have
// established that the table reaches past the offset.
void set16(QByteArray &out, qsizetype offset, quint16 value)
{
    qToBigEndian(value, out.data() + offset);
}

void set32(QByteArray &out, qsizetype offset, quint32 value)
{
    qToBigEndian(value, out.data() + offset);
}

void padTo4(QByteArray &out)
{
    while (out.size() % 4 != 0)
        out.append('\0');
}

// Sum of big-endian 32-bit words, wrapping modulo 2^32, with a short last word read as if zeros
// followed. The bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
quint32 checksum(QByteArrayView data)
{
    quint32 sum = 0;
    qsizetype i = 0;
    for (; i + 4 <= data.size(); i += 4)
        sum += qFromBigEndian<quint32>(data.data() + i);
    quint32 tail = 0;
    for (int shift = 24; i < data.size(); ++i, shift -= 8)
        tail |= quint32(uchar(data[i])) << shift;
    return sum + tail;
}

struct Metric
{
    quint16 advance = 0;
    qint16 bearing = 0;
};

// hmtx and vmtx: `longCount` full entries, then bearings that share the last
// advance.
std::vector<Metric> readMetrics(const Reader &table, quint32 longCount, quint32 glyphCount)
{
    // At least one full entry is needed, since the trailing glyphs take their advance from the
    // last one. This also rejects a font with no glyphs.
    if (longCount == 0 || longCount > glyphCount)
        throw Malformed{};
    // With 2 full entries and 4 glyphs the table needs 2 * 4 + 2 * 2 = 12 bytes. Glyph 3 then has
    // its bearing at offset 10 and the advance of glyph 1.
    table.require(0, 4 * qint64(longCount) + 2 * qint64(glyphCount - longCount));
    std::vector<Metric> metrics(glyphCount);
    for (quint32 i = 0; i < longCount; ++i)
        metrics[i] = {table.u16(4 * i), table.i16(4 * i + 2)};
    for (quint32 i = longCount; i < glyphCount; ++i)
        metrics[i] = {metrics[longCount - 1].advance, table.i16(4 * longCount + 2 * (i - longCount))};
    return metrics;
}

// Writes a full entry for every glyph and does not use the short form. The long-entry count in
// hhea or vhea must therefore be set to the total number of glyphs.
QByteArray writeMetrics(const std::vector<Metric> &metrics)
{
    QByteArray out;
    out.reserve(qsizetype(metrics.size()) * 4);
    for (const Metric &metric : metrics) {
        put16(out, metric.advance);
        put16(out, quint16(metric.bearing));
    }
    return out;
}

using CodeMap = std::vector<std::pair<char32_t, quint32>>; // code point, glyph; sorted by code point

// Appends the mappings of a format 12 subtable, whose groups each map a run of code points to a
// run of glyphs. Groups may overlap or be unsorted; readCmap sorts the result and removes
// duplicates.
void readFormat12(const Reader &cmap, qint64 offset, quint32 glyphCount, CodeMap &map)
{
    const quint32 groupCount = cmap.u32(offset + 12);
    // Checked before the loop, so a made-up group count fails at once.
    cmap.require(offset + 16, 12 * qint64(groupCount));
    for (quint32 group = 0; group < groupCount; ++group) {
        const qint64 at = offset + 16 + 12 * qint64(group);
        const quint32 first = cmap.u32(at);
        const quint32 last = cmap.u32(at + 4);
        const quint32 firstGlyph = cmap.u32(at + 8);
        // The last condition bounds the map itself: overlapping groups could otherwise repeat the
        // whole code range once per group and exhaust memory.
        if (first > last || last > kMaxCodePoint || map.size() + (last - first) > kMaxCodePoint)
            throw Malformed{};
        for (quint32 c = first; c <= last; ++c) {
            // Added in 64 bits, so a first glyph near 2^32 cannot wrap round to a low, seemingly
            // valid number.
            const quint64 glyph = quint64(firstGlyph) + (c - first);
            // Glyph 0 means "no glyph", so such code points are left out, as are glyphs the font
            // does not have.
            if (glyph != 0 && glyph < glyphCount)
                map.emplace_back(char32_t(c), quint32(glyph));
        }
    }
}

// Appends the mappings of a format 4 subtable. It holds four parallel arrays with one 16-bit value
// per segment, and the end codes are separated from the start codes by a 2-byte pad.
void readFormat4(const Reader &cmap, qint64 offset, quint32 glyphCount, CodeMap &map)
{
    const quint16 segCount = cmap.u16(offset + 6) / 2;
    const qint64 ends = offset + 14;
    const qint64 starts = ends + 2 * qint64(segCount) + 2;
    const qint64 deltas = starts + 2 * qint64(segCount);
    const qint64 rangeOffsets = deltas + 2 * qint64(segCount);
    for (quint16 seg = 0; seg < segCount; ++seg) {
        const quint32 first = cmap.u16(starts + 2 * seg);
        const quint32 last = cmap.u16(ends + 2 * seg);
        const quint16 delta = cmap.u16(deltas + 2 * seg);
        const qint64 rangeOffsetAt = rangeOffsets + 2 * seg;
        const quint16 rangeOffset = cmap.u16(rangeOffsetAt);
        // Stopping before 0xFFFF skips the closing segment that the format demands. The 32-bit
        // counter does not wrap when a segment ends at 0xFFFF.
        for (quint32 c = first; c <= last && c < 0xFFFF; ++c) {
            quint32 glyph = 0;
            if (rangeOffset == 0) {
                // The delta works modulo 65536: code point 0x4E00 with delta 0xB300 gives 0x10100,
                // which is glyph 0x0100.
                glyph = (c + delta) & 0xFFFF;
            } else {
                // A range offset counts from the position of its own word, not from the start of
                // the subtable, and leads into the glyph array behind the four arrays.
                glyph = cmap.u16(rangeOffsetAt + rangeOffset + 2 * qint64(c - first));
                if (glyph != 0)
                    glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph != 0 && glyph < glyphCount)
                map.emplace_back(char32_t(c), glyph);
        }
    }
}

struct CmapContents
{
    // Sorted by code point without duplicates once readCmap returns. Both subtable builders rely
    // on that order.
    CodeMap map;
    // The Unicode variation sequences subtable, kept as it is.
    QByteArray variations;
};

CmapContents readCmap(const Reader &cmap, quint32 glyphCount)
{
    struct Subtable
    {
        quint16 platform;
        quint16 encoding;
        qint64 offset;
        quint16 format;
    };
    std::vector<Subtable> subtables;
    const quint16 count = cmap.u16(2);
    for (quint16 i = 0; i < count; ++i) {
        const qint64 at = 4 + 8 * qint64(i);
        const qint64 offset = cmap.u32(at + 4);
        // The format is the first 16-bit word of every subtable, so it can be read before knowing
        // which kind it is.
        subtables.push_back({cmap.u16(at), cmap.u16(at + 2), offset, cmap.u16(offset)});
    }
    const auto find = [&](quint16 format, auto accepts) -> const Subtable * {
        for (const Subtable &subtable : subtables) {
            if (subtable.format == format && accepts(subtable.platform, subtable.encoding))
                return &subtable;
        }
        return nullptr;
    };
    const auto unicodeFull = [](quint16 platform, quint16 encoding) {
        return (platform == 3 && encoding == 10) || (platform == 0 && (encoding == 4 || encoding == 6));
    };
    const auto unicodeBmp = [](quint16 platform, quint16 encoding) {
        return (platform == 3 && encoding == 1) || platform == 0;
    };

    CmapContents contents;
    // Format 12 is preferred because it reaches beyond the Basic Multilingual Plane. Format 4 is
    // the fallback, and a font with neither is rejected.
    if (const Subtable *full = find(12, unicodeFull))
        readFormat12(cmap, full->offset, glyphCount, contents.map);
    else if (const Subtable *bmp = find(4, unicodeBmp))
        readFormat4(cmap, bmp->offset, glyphCount, contents.map);
    else
        throw Malformed{};

    // The stable sort keeps equal code points in the order they were read, so std::unique retains
    // the mapping that came first in the subtable.
    std::stable_sort(contents.map.begin(), contents.map.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    contents.map.erase(std::unique(contents.map.begin(), contents.map.end(),
                                   [](const auto &a, const auto &b) { return a.first == b.first; }),
                       contents.map.end());

    const auto variations = [](quint16 platform, quint16 encoding) { return platform == 0 && encoding == 5; };
    // The copied bytes stay valid although they contain glyph numbers, because splitting appends
    // new glyphs and never renumbers the original ones.
    if (const Subtable *uvs = find(14, variations))
        contents.variations = cmap.view(uvs->offset, cmap.u32(uvs->offset + 2)).toByteArray();
    return contents;
}

// Of the code points sharing a glyph, the one that keeps the original glyph
// (and with it whatever the font's layout features do with that glyph) is the
// one Japanese text most likely uses; the copies go to the rest.
int keepPreference(char32_t c)
{
    // A lower value wins. The ordinary space U+0020 gets 0 and the no-break space U+00A0 gets 2,
    // so if they share a glyph the ordinary space keeps it.
    if (c < 0x80)
        return 0;
    // Radicals and compatibility ideographs come last, behind the unified ideographs they look
    // like: U+65E5 gets 1, U+2F47 gets 3. This test must precede the next one, whose open range
    // from 0x20000 would also take in 0x2F800 to 0x2FA1F.
    if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F))
        return 3;
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000)
        return 1;
    return 2;
}

// Gives every code point but one of each shared glyph a new glyph; returns the
// source glyph of every new glyph, in the order of their new ids.
std::vector<quint32> splitSharedGlyphs(CodeMap &map, quint32 glyphCount)
{
    // Indices are sorted instead of the map, which has to stay in code point order for the
    // subtable builders.
    std::vector<std::size_t> order(map.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const auto key = [&](std::size_t i) {
        return std::tuple(map[i].second, keepPreference(map[i].first), map[i].first);
    };
    // Brings the code points of one glyph together with the preferred one in front. The code point
    // itself breaks ties, so the result is the same on each run.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });

    std::vector<quint32> sources;
    for (std::size_t first = 0; first < order.size();) {
        const quint32 glyph = map[order[first]].second;
        std::size_t end = first + 1;
        while (end < order.size() && map[order[end]].second == glyph)
            ++end;
        for (std::size_t i = first + 1; i < end; ++i) {
            // When the glyph numbers run out, the remaining code points simply go on sharing their
            // glyphs, which still draws correctly.
            if (glyphCount + sources.size() >= kMaxGlyphs)
                return sources;
            // With 100 glyphs and both U+0020 and U+00A0 on glyph 1, U+00A0 moves to glyph 100 and
            // the source list receives 1. The position in that list plus the old glyph count is
            // the new number.
            map[order[i]].second = glyphCount + quint32(sources.size());
            sources.push_back(glyph);
        }
        first = end;
    }
    return sources;
}

// Format 4 holds the Basic Multilingual Plane. Each run of consecutive code
// points is one segment: by delta when its glyphs are consecutive too, else
// through the glyph array. std::nullopt when that does not fit the format's
// 16-bit lengths.
std::optional<QByteArray> buildFormat4(const CodeMap &map)
{
    struct Segment
    {
        quint16 first;
        quint16 last;
        std::vector<quint16> glyphs;
    };
    std::vector<Segment> segments;
    for (const auto &[c, glyph] : map) {
        // The map is sorted, so everything after this point is outside the plane too. 0xFFFF is
        // reserved for the closing segment.
        if (c >= 0xFFFF)
            break;
        if (!segments.empty() && segments.back().last + 1 == int(c)) {
            segments.back().last = quint16(c);
            segments.back().glyphs.push_back(quint16(glyph));
        } else {
            segments.push_back({quint16(c), quint16(c), {quint16(glyph)}});
        }
    }
    const auto consecutive = [](const Segment &segment) {
        for (std::size_t i = 1; i < segment.glyphs.size(); ++i) {
            if (segment.glyphs[i] != segment.glyphs[0] + i)
                return false;
        }
        return true;
    };

    const qsizetype segCount = qsizetype(segments.size()) + 1; // and the closing 0xFFFF segment
    std::vector<quint16> deltas;
    std::vector<quint16> rangeOffsets;
    std::vector<quint16> glyphArray;
    for (qsizetype i = 0; i < qsizetype(segments.size()); ++i) {
        const Segment &segment = segments[std::size_t(i)];
        if (consecutive(segment)) {
            // The subtraction wraps modulo 65536, matching the addition a reader performs: glyph
            // 0x0100 for code point 0x4E00 is stored as 0xB300.
            deltas.push_back(quint16(segment.glyphs[0] - segment.first));
            rangeOffsets.push_back(0);
        } else {
            // Distance in bytes from this segment's own range offset word to its first entry in
            // the glyph array. For segment 1 of 3 with 5 glyphs already stored it is 2 * 2 + 2 * 5
            // = 14.
            const qint64 offset = 2 * (segCount - i) + 2 * qint64(glyphArray.size());
            if (offset > 0xFFFF)
                return std::nullopt;
            // Zero, because readers add the delta to a glyph taken from the array as well.
            deltas.push_back(0);
            rangeOffsets.push_back(quint16(offset));
            glyphArray.insert(glyphArray.end(), segment.glyphs.begin(), segment.glyphs.end());
        }
    }
    // The fixed part is 14 header bytes and the 2-byte pad; each segment adds one 16-bit value to
    // each of the four arrays.
    const qint64 length = 16 + 8 * qint64(segCount) + 2 * qint64(glyphArray.size());
    if (length > 0xFFFF)
        return std::nullopt;

    int entrySelector = 0;
    // Finds the largest power of two not above the segment count. For 20 segments the selector is
    // 4, the search range 32 and the remaining shift 40 - 32 = 8.
    while ((2 << entrySelector) <= segCount)
        ++entrySelector;
    const quint16 searchRange = quint16(2 << entrySelector);

    QByteArray out;
    out.reserve(qsizetype(length));
    put16(out, 4);
    put16(out, quint16(length));
    put16(out, 0); // language
    put16(out, quint16(2 * segCount));
    put16(out, searchRange);
    put16(out, quint16(entrySelector));
    put16(out, quint16(2 * segCount - searchRange));
    for (const Segment &segment : segments)
        put16(out, segment.last);
    put16(out, 0xFFFF);
    put16(out, 0); // reserved pad
    for (const Segment &segment : segments)
        put16(out, segment.first);
    put16(out, 0xFFFF);
    for (const quint16 delta : deltas)
        put16(out, delta);
    // Delta 1 turns 0xFFFF into 0 modulo 65536, so the closing segment maps to the missing glyph.
    put16(out, 1);
    for (const quint16 offset : rangeOffsets)
        put16(out, offset);
    put16(out, 0);
    for (const quint16 glyph : glyphArray)
        put16(out, glyph);
    return out;
}

// Covers the whole map, including the Basic Multilingual Plane, so the font stays complete when
// buildFormat4 gives up.
QByteArray buildFormat12(const CodeMap &map)
{
    std::vector<std::tuple<quint32, quint32, quint32>> groups;
    for (const auto &[c, glyph] : map) {
        if (!groups.empty()) {
            auto &[first, last, firstGlyph] = groups.back();
            // A group grows only while code point and glyph both advance by one. If U+0042 between
            // U+0041 and U+0043 was moved to a copied glyph, the three end up in three groups.
            if (last + 1 == c && firstGlyph + (c - first) == glyph) {
                last = c;
                continue;
            }
        }
        groups.emplace_back(c, c, glyph);
    }
    QByteArray out;
    put16(out, 12);
    put16(out, 0);
    put32(out, quint32(16 + 12 * groups.size()));
    put32(out, 0); // language
    put32(out, quint32(groups.size()));
    for (const auto &[first, last, firstGlyph] : groups) {
        put32(out, first);
        put32(out, last);
        put32(out, firstGlyph);
    }
    return out;
}

QByteArray buildCmap(const CmapContents &contents)
{
    const std::optional<QByteArray> bmp = buildFormat4(contents.map);
    const QByteArray full = buildFormat12(contents.map);

    // The records are added in ascending order of platform and encoding, as the table requires.
    // They point at local or caller-owned arrays that live until the function returns.
    struct Record
    {
        quint16 platform;
        quint16 encoding;
        const QByteArray *subtable;
    };
    std::vector<Record> records;
    if (bmp)
        records.push_back({0, 3, &*bmp});
    records.push_back({0, 4, &full});
    if (!contents.variations.isEmpty())
        records.push_back({0, 5, &contents.variations});
    if (bmp)
        records.push_back({3, 1, &*bmp});
    records.push_back({3, 10, &full});

    QByteArray out;
    put16(out, 0);
    put16(out, quint16(records.size()));
    std::map<const QByteArray *, quint32> offsets;
    quint32 next = quint32(4 + 8 * records.size());
    for (const Record &record : records) {
        // Records of different platforms share one subtable, so its offset is assigned once and
        // its bytes are stored once.
        if (!offsets.contains(record.subtable)) {
            offsets[record.subtable] = next;
            next += quint32(record.subtable->size());
        }
    }
    for (const Record &record : records) {
        put16(out, record.platform);
        put16(out, record.encoding);
        put32(out, offsets[record.subtable]);
    }
    // The offsets map iterates by pointer value, which has nothing to do with file position. The
    // bodies must be sorted by offset to land where the records say.
    std::vector<std::pair<quint32, const QByteArray *>> bodies;
    for (const auto &[subtable, offset] : offsets)
        bodies.emplace_back(offset, subtable);
    std::sort(bodies.begin(), bodies.end());
    for (const auto &[offset, subtable] : bodies)
        out.append(*subtable);
    return out;
}

// Six capital letters, as PDF subset tags are written.
QByteArray subsetTag(quint32 seed)
{
    QByteArray tag;
    for (int i = 0; i < 6; ++i) {
        // Base 26 with the lowest digit first: seed 27 gives "BBAAAA". Seeds that differ by a
        // multiple of 26^6 give the same tag.
        tag.append(char('A' + seed % 26));
        seed /= 26;
    }
    return tag;
}

QByteArray encodeName(quint16 platform, const QString &text)
{
    if (platform == 1)
        return text.toLatin1();
    QByteArray out;
    for (const QChar c : text)
        put16(out, c.unicode());
    return out;
}

QString decodeName(quint16 platform, QByteArrayView bytes)
{
    if (platform == 1)
        return QString::fromLatin1(bytes);
    QString text;
    // Reads big-endian UTF-16 units; a stray odd byte at the end is ignored.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(qFromBigEndian<quint16>(bytes.data() + i)));
    return text;
}

QByteArray renameFont(const Reader &name, quint32 tagSeed, QString *familyOut)
{
    struct Record
    {
        quint16 platform;
        quint16 encoding;
        quint16 language;
        quint16 id;
        QByteArray bytes;
    };
    std::vector<Record> records;
    const quint16 count = name.u16(2);
    const qint64 storage = name.u16(4);
    for (quint16 i = 0; i < count; ++i) {
        const qint64 at = 6 + 12 * qint64(i);
        const quint16 language = name.u16(at + 4);
        if (language >= 0x8000)
            continue; // language-tag records of format 1 are dropped with the tags
        records.push_back({name.u16(at), name.u16(at + 2), language, name.u16(at + 6),
                           name.view(storage + name.u16(at + 10), name.u16(at + 8)).toByteArray()});
    }

    // Looks for a name by platform 3, then 0, then 1, and takes the first record in file order
    // whatever its language.
    const auto text = [&](quint16 id, const QString &fallback) {
        for (const quint16 platform : {quint16(3), quint16(0), quint16(1)}) {
            for (const Record &record : records) {
                if (record.id == id && record.platform == platform)
                    return decodeName(platform, record.bytes);
            }
        }
        return fallback;
    };
    const QString tag = QString::fromLatin1(subsetTag(tagSeed)) + u'+';
    // The typographic family (id 16) goes before the plain family (id 1), which in some fonts has
    // the weight in it.
    const QString family = tag + text(16, text(1, u"Font"_s));
    const QString subfamily = text(2, u"Regular"_s);
    const QString postScriptName = tag + text(6, text(1, u"Font"_s)).remove(u' ');
    const QString fullName = family + u' ' + subfamily;
    *familyOut = family;

    // Makes sure the four basic names exist as US English records for Windows. The empty strings
    // added here are filled in by the loop below, so this has to come first.
    for (const quint16 id : {quint16(1), quint16(2), quint16(4), quint16(6)}) {
        const bool present = std::any_of(records.begin(), records.end(), [&](const Record &record) {
            return record.platform == 3 && record.encoding == 1 && record.language == 0x409 && record.id == id;
        });
        if (!present)
            records.push_back({3, 1, 0x409, id, {}});
    }
    for (Record &record : records) {
        if (record.platform != 0 && record.platform != 1 && record.platform != 3)
            continue;
        // Ids 1 and 16 receive the same family, so whichever of them a font database prefers, it
        // reports the name returned to the caller.
        switch (record.id) {
        case 1:
        case 16:
            record.bytes = encodeName(record.platform, family);
            break;
        case 2:
            record.bytes = encodeName(record.platform, subfamily);
            break;
        case 3:
        case 6:
            record.bytes = encodeName(record.platform, postScriptName);
            break;
        case 4:
            record.bytes = encodeName(record.platform, fullName);
            break;
        default:
            break;
        }
    }
    // The format requires this order, and records may have been appended above.
    std::sort(records.begin(), records.end(), [](const Record &a, const Record &b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
    });

    QByteArray strings;
    QByteArray out;
    put16(out, 0);
    put16(out, quint16(records.size()));
    put16(out, quint16(6 + 12 * records.size()));
    for (const Record &record : records) {
        // String offsets and lengths are 16-bit fields, so the string storage must not grow past
        // 0xFFFF bytes.
        if (strings.size() + record.bytes.size() > 0xFFFF)
            throw Malformed{};
        put16(out, record.platform);
        put16(out, record.encoding);
        put16(out, record.language);
        put16(out, record.id);
        put16(out, quint16(record.bytes.size()));
        put16(out, quint16(strings.size()));
        strings.append(record.bytes);
    }
    out.append(strings);
    return out;
}

// Writes the font file in one allocation: the glyph data is far larger than
// everything else together.
QByteArray assemble(const std::map<quint32, QByteArray> &tables, const QByteArray &glyfTail)
{
    const qsizetype count = qsizetype(tables.size());
    int entrySelector = 0;
    // The directory's search fields: 17 tables give selector 4, search range 16 * 16 = 256 and
    // remaining shift 272 - 256 = 16.
    while ((2 << entrySelector) <= count)
        ++entrySelector;
    const quint16 searchRange = quint16(16 << entrySelector);

    struct Placement
    {
        quint32 tag;
        qsizetype offset;
        qsizetype length;
    };
    std::vector<Placement> placements;
    qsizetype size = 12 + 16 * count;
    for (const auto &[tag, data] : tables) {
        qsizetype length = data.size();
        // The length counts the padding between original and appended glyphs: 10 bytes of glyph
        // data and a 40-byte tail make 12 + 40 = 52. patch() rounds the same way when it computes
        // the new glyph offsets, and the two must agree.
        if (tag == kGlyf && !glyfTail.isEmpty())
            length = (length + 3) / 4 * 4 + glyfTail.size();
        placements.push_back({tag, size, length});
        size += (length + 3) / 4 * 4;
    }

    // The memory starts uninitialized, so each gap has to be zeroed explicitly; the checksums
    // below read the padding as well.
    QByteArray out(size, Qt::Uninitialized);
    char *const base = out.data();
    std::fill(base, base + 12 + 16 * count, '\0');
    qsizetype headOffset = 0;
    for (const Placement &placement : placements) {
        const QByteArray &data = tables.at(placement.tag);
        char *at = std::copy(data.begin(), data.end(), base + placement.offset);
        if (placement.tag == kGlyf && !glyfTail.isEmpty()) {
            at = std::fill_n(at, (4 - data.size() % 4) % 4, '\0');
            at = std::copy(glyfTail.begin(), glyfTail.end(), at);
        }
        std::fill(at, base + placement.offset + (placement.length + 3) / 4 * 4, '\0');
        if (placement.tag == kHead)
            headOffset = placement.offset;
    }

    QByteArray header;
    put32(header, 0x00010000);
    put16(header, quint16(count));
    put16(header, searchRange);
    put16(header, quint16(entrySelector));
    put16(header, quint16(16 * count - searchRange));
    for (const Placement &placement : placements) {
        put32(header, placement.tag);
        put32(header, checksum(QByteArrayView(out).sliced(placement.offset, placement.length)));
        put32(header, quint32(placement.offset));
        put32(header, quint32(placement.length));
    }
    std::copy(header.begin(), header.end(), base);
    // The adjustment makes the whole file sum to 0xB1B0AFBA. It is computed last, over the
    // finished directory and tables, and counts on patch() having set the field to zero.
    set32(out, headOffset + 8, 0xB1B0AFBA - checksum(out));
    return out;
}

Result patch(const QByteArray &font)
{
    const Reader file(font);
    const quint32 version = file.u32(0);
    if (version != 0x00010000 && version != makeTag("true"))
        throw Malformed{};

    std::map<quint32, QByteArray> tables;
    const quint16 tableCount = file.u16(4);
    for (quint16 i = 0; i < tableCount; ++i) {
        const qint64 at = 12 + 16 * qint64(i);
        const qint64 offset = file.u32(at + 8);
        const qint64 length = file.u32(at + 12);
        file.require(offset, length);
        // Refers to the caller's font without copying, so `font` must stay alive and unchanged
        // until assemble() has written the output. If a tag occurs twice, the later entry wins.
        tables[file.u32(at)] = QByteArray::fromRawData(font.constData() + offset, qsizetype(length));
    }
    const auto table = [&](quint32 tag) -> const QByteArray & {
        const auto found = tables.find(tag);
        if (found == tables.end())
            throw Malformed{};
        return found->second;
    };

    // These readers view the original font bytes, not the map entries, and so still see the old
    // values after the entries are replaced below.
    const Reader head(table(kHead));
    const Reader maxp(table(kMaxp));
    const Reader hhea(table(kHhea));
    const Reader loca(table(kLoca));
    const QByteArray &glyf = table(kGlyf);
    head.require(0, 54);
    hhea.require(0, 36);
    const quint32 glyphCount = maxp.u16(4);
    const bool longOffsets = head.i16(50) == 1;

    // One more offset than glyphs: glyph i occupies the bytes from offsets[i] to offsets[i + 1].
    // The short form stores half the offset, so a stored 50 means byte 100.
    std::vector<quint32> offsets(glyphCount + 1);
    for (quint32 i = 0; i <= glyphCount; ++i) {
        offsets[i] = longOffsets ? loca.u32(4 * qint64(i)) : 2 * quint32(loca.u16(2 * qint64(i)));
        // Ascending offsets within the table are what allow the copying loop below to take glyph
        // ranges without further checks.
        if (offsets[i] > quint32(glyf.size()) || (i > 0 && offsets[i] < offsets[i - 1]))
            throw Malformed{};
    }
    std::vector<Metric> hMetrics = readMetrics(Reader(table(kHmtx)), hhea.u16(34), glyphCount);
    std::vector<Metric> vMetrics;
    if (tables.contains(kVhea) && tables.contains(kVmtx)) {
        try {
            vMetrics = readMetrics(Reader(tables[kVmtx]), Reader(tables[kVhea]).u16(34), glyphCount);
        } catch (const Malformed &) {
            // Vertical metrics are not needed for horizontal text.
            tables.erase(kVhea);
            tables.erase(kVmtx);
        }
    }

    // Splitting changes cmap.map in place, so buildCmap() must run afterwards to write the new
    // glyph numbers.
    CmapContents cmap = readCmap(Reader(table(kCmap)), glyphCount);
    const std::vector<quint32> sources = splitSharedGlyphs(cmap.map, glyphCount);
    const quint32 newGlyphCount = glyphCount + quint32(sources.size());

    // New glyphs are copies appended after the original glyph data.
    QByteArray glyfTail;
    const quint32 tailStart = (offsets[glyphCount] + 3) / 4 * 4;
    // Leaves out the final end offset. The last original glyph now ends where the tail begins,
    // which may add up to three padding bytes to it.
    std::vector<quint32> starts(offsets.begin(), offsets.end() - 1);
    for (const quint32 source : sources) {
        starts.push_back(tailStart + quint32(glyfTail.size()));
        // Composite glyphs can be copied as they are, because the component numbers inside them
        // still refer to unchanged glyphs. An empty glyph such as a space adds nothing and gets
        // equal start and end offsets.
        glyfTail.append(glyf.constData() + offsets[source], offsets[source + 1] - offsets[source]);
        padTo4(glyfTail);
        // Keeps the metrics in step with the glyph numbers, so a copy takes exactly the room of
        // its source.
        hMetrics.push_back(hMetrics[source]);
        if (!vMetrics.empty())
            vMetrics.push_back(vMetrics[source]);
    }
    starts.push_back(tailStart + quint32(glyfTail.size()));
    QByteArray newLoca;
    newLoca.reserve(4 * qsizetype(starts.size()));
    for (const quint32 start : starts)
        put32(newLoca, start);

    // The entry still refers to the caller's bytes, so the copy is detached before anything is
    // written to it. The same holds for the other headers below.
    QByteArray newHead = table(kHead);
    newHead.detach();
    // The checksum adjustment must be zero while the table and file checksums are taken;
    // assemble() fills it in.
    set32(newHead, 8, 0);
    // Selects 32-bit offsets, which is how the new loca table is written whatever the original
    // used.
    set16(newHead, 50, 1);
    QByteArray newMaxp = table(kMaxp);
    newMaxp.detach();
    set16(newMaxp, 4, quint16(newGlyphCount));
    QByteArray newHhea = table(kHhea);
    newHhea.detach();
    set16(newHhea, 34, quint16(newGlyphCount));

    // The original file's checksum adjustment serves as the seed, so the same file gets the same
    // tag each time, while different files will usually get different ones.
    const quint32 tagSeed = head.u32(8);
    QString family;
    tables[kName] = renameFont(Reader(table(kName)), tagSeed, &family);
    tables[kHead] = newHead;
    tables[kMaxp] = newMaxp;
    tables[kHhea] = newHhea;
    tables[kHmtx] = writeMetrics(hMetrics);
    tables[kLoca] = newLoca;
    // Cut at the end of the last glyph, so that the tail lands exactly at `tailStart`. This also
    // redirects `glyf`, which is a reference to this entry, so it must follow the copying loop.
    tables[kGlyf] = QByteArray::fromRawData(glyf.constData(), offsets[glyphCount]);
    tables[kCmap] = buildCmap(cmap);
    if (!vMetrics.empty()) {
        QByteArray newVhea = tables[kVhea];
        newVhea.detach();
        set16(newVhea, 34, quint16(newGlyphCount));
        tables[kVhea] = newVhea;
        tables[kVmtx] = writeMetrics(vMetrics);
    }
    if (tables.contains(kPost)) {
        const Reader post(tables[kPost]);
        if (post.u32(0) == 0x00020000 || post.u32(0) == 0x00025000) {
            // Glyph names are listed per glyph; version 3 has none.
            QByteArray newPost = tables[kPost].left(32);
            // The first 32 bytes are the header that the versions have in common; the name list
            // behind it would no longer match the glyph count.
            newPost.detach();
            post.require(0, 32);
            set32(newPost, 0, 0x00030000);
            tables[kPost] = newPost;
        }
    }
    // Per-glyph device tables and the signature no longer match the glyphs.
    tables.erase(kHdmx);
    tables.erase(kLtsh);
    tables.erase(kDsig);

    return {assemble(tables, glyfTail), family, int(sources.size())};
}

} // namespace

// Returns std::nullopt when the font is malformed or lacks a required table. The result owns its
// bytes, so `font` may be changed or released afterwards. Other exceptions, such as a failed
// allocation, pass through to the caller.
std::optional<Result> patchForPdf(const QByteArray &font)
{
    try {
        return patch(font);
    } catch (const Malformed &) {
        return std::nullopt;
    }
}

} // namespace FontFilePatcher
