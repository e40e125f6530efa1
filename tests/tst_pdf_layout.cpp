/*
 * Checks the customer PDF from line breaking up to the rendered pages. Synthetic widths pin the
 * breaking rules to exact results, real text in the bundled fonts is then checked for properties
 * at many widths, and whole records are laid out so that gaps, page cuts and captions can be
 * measured on the placed elements. One table of oversized or malformed records goes on to render
 * the PDF and read its text back with external tools. All tests that need fonts share the set that
 * initTestCase loads, so nothing that uses it may run earlier. Distances on the page are in
 * points, those in the synthetic tables in ems.
 */
#include "models/hearing_form_data.h"
#include "models/lifestyle_hobby.h"
#include "services/export_service.h"
#include "services/pdf/customer_pdf_content.h"
#include "services/pdf/customer_pdf_document.h"
#include "services/pdf/pdf_font.h"
#include "services/pdf/pdf_fonts.h"
#include "services/pdf/pdf_glyph_line.h"
#include "services/pdf/pdf_line_breaker.h"
#include "services/pdf/pdf_style.h"
#include "services/pdf/pdf_text_block.h"
#include "support/pdf_tools.h"
#include "support/test_data.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using TestData::assetsDir;
using TestData::sample;
using Kind = PdfElement::Kind;
using Placed = CustomerPdfDocument::PlacedElement;

namespace {

// Fixed, so that no result depends on the moment the tests run.
const LocalDateTime kCreatedAt(QDate(2026, 3, 7), 9, 5);
constexpr qreal kMargin = 24;
// A4 in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.2756 and 297 mm / 25.4 * 72 = 841.8898.
constexpr QSizeF kPage(595.2756, 841.8898);
// Rounding slack for positions in points.
constexpr qreal kSlack = 0.01;

// Counts UTF-16 units, not characters, and cuts the last copy wherever `length` falls; a length of
// 0 gives an empty string. The cut must not split a surrogate pair: the 11-unit piece of the
// "surrogate pairs" row goes 81 times into 900 and leaves 9 units, which end after a whole
// character. `piece` must not be empty, or the loop would not end.
QString repeated(const QString &piece, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

// A paragraph that keeps the line-breaking rules busy: closing and opening
// brackets, punctuation, small kana, prolonged sound marks, Latin words,
// numbers with units and a range.
const QString kProse = u"「ちょっと（かなり）長めの文章」です。キッチンは、パントリー・食品庫がほしい！"
                       u"ショールームで見たフローリングが気に入っています。office spaceとstudy roomの間に"
                       u"3,000万円の予算で、ウォークインクローゼット（約3畳）を設けたい。30〜35坪、2027年4月。"_s;

// Breaks `text` with every East Asian character one em wide and every other
// one half an em, as Noto Sans JP sets most of them; the lines joined by "|".
PdfLineBreaker::Result breakSynthetic(const QString &text, qreal widthInEms, PdfLineBreaker::Measured &measured)
{
    // `x` starts with the left edge of the first cluster and gains one entry per cluster, so
    // `x[i]` belongs to `bounds[i]` and the last entry is the width of the whole text.
    measured = {text, PdfLineBreaker::graphemeBounds(text), {0}};
    for (std::size_t i = 0; i + 1 < measured.bounds.size(); ++i) {
        // The first code point alone decides a cluster's width, so a base character with a
        // variation selector still takes one em. A surrogate pair has to be joined first, as half
        // of it says nothing about the character.
        const char32_t c = text.at(measured.bounds[i]).isHighSurrogate()
                               ? QChar::surrogateToUcs4(text.at(measured.bounds[i]), text.at(measured.bounds[i] + 1))
                               : text.at(measured.bounds[i]).unicode();
        measured.x.push_back(measured.x.back() + (c >= 0x1100 ? 1.0 : 0.5));
    }
    return PdfLineBreaker::breakLines(measured, widthInEms, 1);
}

// Lines come back as cluster indices, which `bounds` turns into positions in the text. Cutting at
// `visibleEnd` leaves out the white space hanging at a break, so the expected strings in the table
// hold none there.
QString brokenSynthetic(const QString &text, qreal widthInEms)
{
    PdfLineBreaker::Measured measured;
    const PdfLineBreaker::Result result = breakSynthetic(text, widthInEms, measured);
    QStringList lines;
    for (const PdfLineBreaker::Line &line : result.lines) {
        const qsizetype start = measured.bounds[std::size_t(line.start)];
        lines.append(text.mid(start, measured.bounds[std::size_t(line.visibleEnd)] - start));
    }
    return lines.join(u'|');
}

// One code point, not one cluster: two units where the line starts with a surrogate pair,
// otherwise one. That is enough to ask whether the character may start a line.
QString firstCharacter(const QString &line)
{
    return line.isEmpty() ? QString() : line.left(line.front().isHighSurrogate() ? 2 : 1);
}

// The text of a paragraph as the text layer must hold it: everything but
// hard line breaks and control characters.
QByteArray expectedTextLayer(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        // The tab is itself a control character and has to be let through by name. CR, LF and
        // U+0007 go, while U+2028 would stay, as its category is a separator and not a control.
        if (c == u'\t' || c.category() != QChar::Other_Control)
            kept.append(c);
    }
    return kept.toUtf8();
}

// Starts from the full sample, so whatever is not listed here, the hobbies for instance, keeps the
// sample's answers. The pointers lead into the local copy, which is returned once all of them are
// written. A new text field has to be added to the list by hand to be covered by the tests that
// use this.
HearingFormData withEveryField(const QString &text)
{
    HearingFormData record = sample(u"saved_hearing_full.json"_s);
    for (QString *field :
         {&record.customerName, &record.phone, &record.email, &record.familyStructure, &record.otherFamilyNotes,
          &record.projectSite, &record.planType, &record.desiredFloors, &record.desiredFloorsNote,
          &record.desiredArea, &record.desiredBudget, &record.desiredMoveIn, &record.otherMemo,
          &record.landLocation, &record.landShape, &record.landRoadAccess, &record.landElevationDiff,
          &record.landExistingBuilding, &record.landConcerns, &record.landSurveyRequest,
          &record.landSurveyOtherNote, &record.wishBuildingOverall, &record.wishLayout, &record.wishLdk,
          &record.wishKitchen, &record.wishBathWashToilet, &record.wishBedroomKids, &record.studyLocation,
          &record.wishStorage, &record.familyCloakNear, &record.wishExteriorDesign, &record.wishParkingExterior,
          &record.wishBudget, &record.wishOther})
        *field = text;
    LifestyleReflection &reflection = record.lifestyleReflection;
    reflection.opening = reflection.activity = reflection.companions = reflection.values = text;
    return record;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with `_data` first,
// to fill the table whose rows the test then goes through one by one.
class TestPdfLayout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // Line breaking
    void breakingRules_data();
    void breakingRules();
    void justification_data();
    void justification();
    void linesOfRealText_data();
    void linesOfRealText();
    void hardLineBreaksStay();
    void everyCharacterFromABundledFont_data();
    void everyCharacterFromABundledFont();

    // The document
    void fullRecordLayout();
    void emptyRecordLayout();
    void sectionsFollowTheirGapsAcrossPages();
    void oversizedCardIsCutAcrossPages();
    void oversizedHeaderAndLabelAreCut();
    void hostileRecordsStayOnThePage_data();
    void hostileRecordsStayOnThePage();

    void visibleRows_data();
    void visibleRows();
    void siteText_data();
    void siteText();

private:
    // Needs `m_fonts`, so it may be called only once initTestCase has run. Several tests name a
    // local variable `document`, which hides this method; they have to call it as
    // `this->document`.
    CustomerPdfDocument document(const HearingFormData &record, const QString &name = u"山田 太郎"_s) const
    {
        return CustomerPdfDocument(*m_fonts, CustomerPdfContent::fromRecord(kCreatedAt, name, record));
    }

    // Empty until initTestCase fills it, then only read, so the tests don't affect one another
    // through it.
    std::optional<PdfFonts> m_fonts;
};

// Qt Test calls a slot of this name once, before the first test.
void TestPdfLayout::initTestCase()
{
    m_fonts = PdfFonts::load(assetsDir());
}

void TestPdfLayout::breakingRules_data()
{
    // Widths in ems: East Asian characters take one, others half of one.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QString>("lines");

    // Three characters would fit, but then "。" would start the next line, so "う" goes down with
    // it.
    QTest::newRow("no closing punctuation at a line start") << u"あいう。えお"_s << 3.0 << u"あい|う。え|お"_s;
    QTest::newRow("no opening bracket at a line end") << u"あい「うえ"_s << 3.0 << u"あい|「うえ"_s;
    QTest::newRow("no small kana at a line start") << u"あいっと"_s << 2.0 << u"あ|いっ|と"_s;
    QTest::newRow("no prolonged sound mark at a line start") << u"あいうーえ"_s << 3.0 << u"あい|うーえ"_s;
    QTest::newRow("year with its number") << u"あいう2027年です"_s << 5.0 << u"あいう|2027年です"_s;
    // "3,500万円" takes 5 * 0.5 + 2 = 4.5 ems, and with "あい" in front 6.5, too much for 5.5. On its
    // own line there is room for "で", which fills the width exactly; a line may be exactly as wide
    // as the limit.
    QTest::newRow("units in a row with their number") << u"あい3,500万円です"_s << 5.5 << u"あい|3,500万円で|す"_s;
    // The Latin letters belong to the number too: "LDK20畳" is 3.5 ems wide, and "あ" before it
    // would make 4.5.
    QTest::newRow("counter with its number") << u"あLDK20畳の部屋"_s << 4.0 << u"あ|LDK20畳|の部屋"_s;
    QTest::newRow("full-width number and unit") << u"あいう２０畳"_s << 5.0 << u"あいう|２０畳"_s;
    // "30〜35坪" is 4 ems wide and would need 7 after "あいう". This row and the next differ only in
    // the range mark, which exists as two separate characters.
    QTest::newRow("range kept whole") << u"あいう30〜35坪"_s << 5.0 << u"あいう|30〜35坪"_s;
    QTest::newRow("range with full-width tilde") << u"あいう30～35坪"_s << 5.0 << u"あいう|30～35坪"_s;
    QTest::newRow("latin words whole") << u"see example here"_s << 5.0 << u"see|example|here"_s;
    // "abcd well-" would fit with 5 ems, yet the hyphen is not used: "well-known" needs 4.5 ems
    // and so fits a line of its own.
    QTest::newRow("hyphenated word whole when it fits") << u"abcd well-known"_s << 6.0 << u"abcd|well-known"_s;
    QTest::newRow("latin word after japanese") << u"あいうえおoffice"_s << 7.0 << u"あいうえお|office"_s;
    QTest::newRow("full-width latin word whole") << u"あいうＡＢＣ"_s << 5.0 << u"あいう|ＡＢＣ"_s;
    QTest::newRow("url wider than the line, after slashes")
        << u"https://example.jp/path/to"_s << 6.0 << u"https://|example.jp/|path/to"_s;
    QTest::newRow("address wider than the line, after the at sign")
        << u"taro1985@example.jp"_s << 5.0 << u"taro1985@|example.jp"_s;
    // "ab-" would fit in 3 ems, but the break comes before the hyphen. The rest has no such place,
    // so it is cut where the line is full: six characters of half an em.
    QTest::newRow("wide word, before its hyphen") << u"ab-cdefghij"_s << 3.0 << u"ab|-cdefg|hij"_s;
    QTest::newRow("word without breaks, anywhere kinsoku allows") << u"abcdefghij。"_s << 2.0 << u"abcd|efgh|ij。"_s;
    // Every possible break puts a closing bracket at a line start. The width still holds and no
    // character is lost; it is the rule that yields.
    QTest::newRow("rules that cannot hold give way") << u"」」」」」"_s << 2.0 << u"」」|」」|」"_s;
    // Each full-width space is an em wide, so the two would overflow the line; they hang past its
    // end and appear on neither line.
    QTest::newRow("white space hangs at a break") << u"あい　　うえ"_s << 2.0 << u"あい|うえ"_s;
    QTest::newRow("spaces between latin words hang") << u"ab   cd"_s << 1.0 << u"ab|cd"_s;
    // White space at the start of a paragraph is no hanging space: it takes its em, which leaves
    // room for two characters.
    QTest::newRow("leading spaces stay with the text") << u"　あいうえ"_s << 3.0 << u"　あい|うえ"_s;
    // However long the run of spaces, it makes no lines of its own and does not push the text
    // after it further down.
    QTest::newRow("30,000 full-width spaces") << u"あ"_s + QString(30'000, QChar(0x3000)) + u"い"_s << 10.0
                                              << u"あ|い"_s;
    QTest::newRow("surrogate pairs are one character") << u"𠮷野家𩸽𡈽"_s << 2.0 << u"𠮷野|家𩸽|𡈽"_s;
    // The selector has no width and must stay with its base character, so the first line holds two
    // clusters in three code points.
    QTest::newRow("variation sequence is one character") << u"葛\U000E0100飾区"_s << 2.0 << u"葛\U000E0100飾|区"_s;
    QTest::newRow("everything fits") << u"あいう"_s << 3.0 << u"あいう"_s;
    QTest::newRow("empty paragraph") << QString() << 3.0 << QString();
}

void TestPdfLayout::breakingRules()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(QString, lines);
    QCOMPARE(brokenSynthetic(text, width), lines);
}

// The expected stretch is the free width divided by the points that may take it. In the first row
// "と" moves down with "。", and the 19 characters left have 18 gaps for the one free em. In the
// third, "ab cd ef gh" is 5.5 ems wide, and the free 0.2 goes to its three spaces.
void TestPdfLayout::justification_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    // The extra space at each justification point of the first line, in ems.
    QTest::addColumn<qreal>("stretch");

    // A character moved by kinsoku: 19 characters spread over 20 ems.
    QTest::newRow("one character short") << u"あいうえおかきくけこさしすせそたちつてと。な"_s << 20.0 << 1.0 / 18;
    // Four characters set in five ems would need a quarter of an em each.
    QTest::newRow("never more than the most") << u"あいうえ「おかき"_s << 5.0 << PdfLineBreaker::kMaxStretch;
    // Latin words take the extra space between them, and where they meet
    // Japanese text, never between their letters.
    QTest::newRow("between latin words") << u"ab cd ef gh ij kl"_s << 5.7 << 0.2 / 3;
    // "あいう" fills the 3 ems, so there is nothing left to spread.
    QTest::newRow("a full line needs none") << u"あいうえお"_s << 3.0 << 0.0;
}

void TestPdfLayout::justification()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(qreal, stretch);
    PdfLineBreaker::Measured measured;
    const PdfLineBreaker::Result result = breakSynthetic(text, width, measured);
    // With a single line the first would also be the last, which is never stretched.
    QVERIFY(result.lines.size() >= 2);
    // The difference is compared and not the values: they come from sums of fractions, and
    // QCOMPARE's tolerance is relative, which leaves none at all for an expected 0.
    QCOMPARE_LE(qAbs(result.lines.front().stretch - stretch), 1e-9);
    // The last line of a paragraph is set flush left.
    QCOMPARE(result.lines.back().stretch, 0.0);
    // No space inside a Latin word.
    for (std::size_t i = 1; i + 1 < measured.bounds.size(); ++i) {
        // `stretchBefore[i]` stands for the gap between clusters i - 1 and i, so the characters on
        // both sides of it are looked at. The first and last bounds have no such gap.
        const QChar before = text.at(measured.bounds[i - 1]);
        const QChar after = text.at(measured.bounds[i]);
        if (before.isLetter() && after.isLetter() && before.unicode() < 0x80 && after.unicode() < 0x80)
            QVERIFY(!result.stretchBefore[i]);
    }
}

void TestPdfLayout::linesOfRealText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    // Whether the text leaves the breaker a choice. In a run of closing brackets each break
    // offends against the rules, so that row checks only the widths and that the text is complete.
    QTest::addColumn<bool>("rulesCanHold");
    QTest::newRow("japanese prose") << kProse << false << true;
    QTest::newRow("bold prose") << kProse << true << true;
    QTest::newRow("latin words") << u"The quick brown fox jumps over the lazy dog near the riverbank again"_s << false
                                 << true;
    // Almost the whole text is one word without a break, far wider than any width tried, so it has
    // to be cut between letters.
    QTest::newRow("one long word") << u"https://example.jp/"_s + repeated(u"abcdefghij"_s, 2000) << false << true;
    QTest::newRow("run of closing brackets") << u"あ"_s + repeated(u"」"_s, 120) << false << false;
    QTest::newRow("surrogate pairs") << repeated(u"𠮷野家と𩸽の定食。"_s, 900) << false << true;
    QTest::newRow("spaces, tabs and control characters")
        << u"山田　花子  と\ttaro 1985\u0007年 Room 101 "_s.repeated(20) << false << true;
}

void TestPdfLayout::linesOfRealText()
{
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, rulesCanHold);
    const PdfFont &font = m_fonts->font(bold);
    // Tries 39 widths, from 60 to 554 points, so that breaks fall at many different places in the
    // same text.
    for (qreal width = 60; width <= 560; width += 13) {
        const PdfTextBlock block(text, font, PdfStyle::kValueSize, width);
        const QString context = u"width "_s + QString::number(width) + u" pt"_s;
        QVERIFY2(block.lineCount() > 0, qPrintable(context));
        QString shown;
        QByteArray textLayer;
        for (int i = 0; i < block.lineCount(); ++i) {
            const PdfGlyphLine &line = block.line(i);
            const QString where = context + u": "_s + line.text;
            // This has to come before the checks below, which take the first and last character of
            // the line.
            QVERIFY2(!line.text.isEmpty(), qPrintable(where));
            QVERIFY2(line.width <= width + 1e-6, qPrintable(where));
            // A break inside a surrogate pair would leave half a character on each of two lines.
            QVERIFY2(!line.text.front().isLowSurrogate() && !line.text.back().isHighSurrogate(), qPrintable(where));
            // The first line begins where the text does and not at a break, and it has no line
            // before it to look at.
            if (rulesCanHold && i > 0) {
                const QString first = firstCharacter(line.text);
                const QString last = block.line(i - 1).text.right(1);
                QVERIFY2(PdfLineBreaker::mayStartLine(first.toUcs4().front()), qPrintable(where));
                QVERIFY2(PdfLineBreaker::mayEndLine(last.toUcs4().front()), qPrintable(where));
            }
            // The text layer holds what the clusters say they hold.
            int bytes = 0;
            qsizetype glyphs = 0;
            for (const PdfGlyphLine::Cluster &cluster : line.clusters) {
                // Each cluster must stand for some text, but the number of its glyphs is only
                // checked in the sum. Were the sums wrong, a reader of the clusters would pair
                // glyphs with the text of their neighbours.
                QVERIFY2(cluster.bytes > 0, qPrintable(where));
                bytes += cluster.bytes;
                glyphs += cluster.glyphs;
            }
            QCOMPARE(bytes, line.utf8.size());
            QCOMPARE(glyphs, qsizetype(line.glyphs.size()));
            // Two records of the same lines: `shown` has what is visible, without the white space
            // hanging at breaks, and is compared with white space squeezed; `textLayer` keeps that
            // white space. U+0007 is removed from both sides of the first comparison, so it makes
            // no difference there whether a line's text holds it.
            shown += line.text;
            textLayer += line.utf8;
        }
        // Only white space at the breaks is not shown...
        QCOMPARE(PdfTools::squeezed(shown).remove(u'\u0007'), PdfTools::squeezed(QString(text).remove(u'\u0007')));
        // ...but it is in the text layer, with every other character as typed.
        QCOMPARE(textLayer, expectedTextLayer(text));
    }
}

void TestPdfLayout::hardLineBreaksStay()
{
    // CR LF counts as one break, a lone CR, a lone LF and U+2028 as one each. Two breaks in a row
    // leave an empty line between them, and the one at the end opens an empty last line: six lines
    // in all.
    const PdfTextBlock block(u"一行目\n\n三行目\r\n四行目\r五行目\u2028"_s, m_fonts->font(false), PdfStyle::kValueSize, 500);
    QStringList lines;
    for (int i = 0; i < block.lineCount(); ++i)
        lines.append(block.line(i).text);
    QCOMPARE(lines, (QStringList{u"一行目"_s, QString(), u"三行目"_s, u"四行目"_s, u"五行目"_s, QString()}));
    // Empty lines are as tall as the others.
    QCOMPARE(block.height(), 6 * block.lineHeight());
}

// What a customer types, emoji of every make included, is drawn with glyphs
// of the bundled fonts (never .notdef): emoji and everything Noto Sans JP
// lacks from Noto Emoji, every cluster in one font; and the text layer holds
// every character as typed.
void TestPdfLayout::everyCharacterFromABundledFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("emoji"); // whether some glyph must be Noto Emoji's
    QTest::newRow("a name with a house") << u"山田 太郎🏠"_s << false << true;
    QTest::newRow("skin tones") << u"👍🏽👍🏿✌🏾 いいね"_s << false << true;
    QTest::newRow("zwj sequences") << u"家族👨‍👩‍👧‍👦と🧑🏻‍💻、🏳️‍🌈"_s << false << true;
    QTest::newRow("flags") << u"旗🇯🇵🇺🇸🇫🇷"_s << false << true;
    QTest::newRow("keycaps") << u"1️⃣#️⃣*️⃣ 0⃣"_s << false << true;
    QTest::newRow("emoji and text style") << u"❤️と♥、☺️と☺ ©"_s << false << true;
    QTest::newRow("emoji beside spaces") << u" 😊　🎬  映画 😊	"_s << false << true;
    QTest::newRow("in bold") << u"ソラミネ🏠😊🇯🇵"_s << true << true;
    // Rare characters outside the basic plane and kanji variants are no emoji: the main font has
    // to have them, without help from the fallback.
    QTest::newRow("beyond the plane and variants") << u"𠮷田さん、葛󠄀飾区"_s << false << false;
}

void TestPdfLayout::everyCharacterFromABundledFont()
{
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, emoji);
    const PdfFont &font = m_fonts->font(bold);
    // Without a fallback font no glyph could come from face 1, which the emoji rows ask for.
    QVERIFY(font.fallback());
    // Narrow: the text runs over several lines.
    const PdfTextBlock block(text, font, PdfStyle::kValueSize, 60);
    QByteArray textLayer;
    bool fromEmoji = false;
    for (int i = 0; i < block.lineCount(); ++i) {
        const PdfGlyphLine &line = block.line(i);
        textLayer += line.utf8;
        // Runs through the glyphs of the whole line, while `g` starts again with each cluster.
        // `glyph - g` is therefore the first glyph of the current cluster: with glyphs 4 and 5 in
        // one cluster, the second has g = 1 and is compared with 5 - 1 = 4.
        std::size_t glyph = 0;
        for (const PdfGlyphLine::Cluster &cluster : line.clusters) {
            for (int g = 0; g < cluster.glyphs; ++g, ++glyph) {
                // Index 0 is .notdef, the box drawn for a character that a font lacks.
                QVERIFY2(line.glyphs[glyph].index != 0, qPrintable(u"no glyph in line %1: %2"_s.arg(i).arg(QString::fromUtf8(line.utf8))));
                QCOMPARE(line.glyphs[glyph].face, line.glyphs[glyph - std::size_t(g)].face);
                fromEmoji = fromEmoji || line.glyphs[glyph].face == 1;
            }
        }
        // Holds only if the clusters together account for every glyph, so none has escaped the
        // checks above.
        QCOMPARE(glyph, line.glyphs.size());
    }
    // The rows hold no control character but a tab, which the text layer keeps, so the text can be
    // compared as it is.
    QCOMPARE(QString::fromUtf8(textLayer), text);
    QCOMPARE(fromEmoji, emoji);
}

void TestPdfLayout::fullRecordLayout()
{
    const CustomerPdfDocument document = this->document(sample(u"saved_hearing_full.json"_s));
    QCOMPARE(document.pageSize(), kPage);
    const QList<QList<Placed>> pages = document.layout();
    QCOMPARE(pages.size(), document.pageCount());
    QVERIFY(pages.size() >= 3);

    QStringList bands;
    // 841.8898 - 24 - 12 = 805.8898, the lowest point the body may reach.
    const qreal bodyBottom = kPage.height() - kMargin - 12; // the footer line is at least 12 points
    QCOMPARE_LE(document.footerTop(), bodyBottom);
    for (const QList<Placed> &page : pages) {
        QVERIFY(!page.isEmpty());
        QCOMPARE(page.first().rect.top(), kMargin);
        for (qsizetype i = 0; i < page.size(); ++i) {
            const Placed &element = page.at(i);
            QCOMPARE(element.rect.left(), kMargin);
            QCOMPARE(element.rect.width(), kPage.width() - 2 * kMargin);
            QVERIFY2(element.rect.bottom() <= document.footerTop() + kSlack, qPrintable(element.caption));
            if (element.kind == Kind::Band) {
                // Collected over all pages in reading order, so the comparison after the loop also
                // fails if a band is missing, out of order or repeated on a page where its section
                // goes on.
                bands.append(element.caption);
                // A band never ends a page and is followed by its first box after 8 points.
                QVERIFY2(i + 1 < page.size(), qPrintable(element.caption));
                QVERIFY(page.at(i + 1).kind != Kind::Band);
                QCOMPARE_LE(qAbs(page.at(i + 1).rect.top() - element.rect.bottom() - 8), kSlack);
            }
            // Consecutive cards touch.
            if (i > 0 && element.kind == Kind::Card && page.at(i - 1).kind == Kind::Card)
                QCOMPARE_LE(qAbs(element.rect.top() - page.at(i - 1).rect.bottom()), kSlack);
        }
    }
    QCOMPARE(bands, (QStringList{u"楽しみな暮らし・ご家族の趣味"_s, u"基本情報"_s, u"計画概要"_s, u"土地について"_s,
                                 u"住まいへの希望"_s, u"これから考えたいこと"_s, u"家づくりメモ"_s}));

    const QList<Placed> &first = pages.first();
    QCOMPARE(first.at(0).kind, Kind::Title);
    QCOMPARE(first.at(0).caption, u"ソラミネ"_s);
    QCOMPARE(first.at(1).kind, Kind::HeaderBox);
    QCOMPARE_LE(qAbs(first.at(1).rect.top() - first.at(0).rect.bottom() - 12), kSlack);
    QCOMPARE_LE(qAbs(first.at(2).rect.top() - first.at(1).rect.bottom() - 12), kSlack);
    QCOMPARE(first.at(3).caption, u"新しい家での一日"_s);
    // Both cards are on the first page, so the mark for a continued heading comes from the second
    // card of a group and not from a page break.
    QCOMPARE(first.at(4).caption, u"新しい家での一日（続き）"_s);
    // Header box: padding 10, three key/value lines.
    QVERIFY(first.at(1).rect.height() > 3 * (9.5 + 2 + 11 + 8));
}

void TestPdfLayout::emptyRecordLayout()
{
    HearingFormData record;
    // With this cleared too, none of the four sections between the header and the closing ones has
    // anything to show.
    record.planType.clear();
    const QList<QList<Placed>> pages = document(record, QString()).layout();
    QCOMPARE(pages.size(), 1);
    QList<Kind> kinds;
    for (const Placed &element : pages.first())
        kinds.append(element.kind);
    // The header box stays without a name, and so do the two closing sections with their bands; an
    // empty section loses both its band and its cards.
    QCOMPARE(kinds, (QList<Kind>{Kind::Title, Kind::HeaderBox, Kind::Band, Kind::ReviewBox, Kind::Band, Kind::MemoBox}));
    const QList<Placed> &page = pages.first();
    // The gaps of the four empty sections are still there: 12 + 10 + 10 + 10 + 12.
    QCOMPARE_LE(qAbs(page.at(2).rect.top() - page.at(1).rect.bottom() - 54), kSlack);
    // Five questions of one line: padding 9 + 3, each line at least 10 + 3 tall and 8 below.
    QVERIFY(page.at(3).rect.height() >= 12 + 5 * (13 + 8));
    QCOMPARE_LE(qAbs(page.at(4).rect.top() - page.at(3).rect.bottom() - 12), kSlack);
    // The memo box has a fixed height, whatever the record holds.
    QCOMPARE(page.at(5).rect.height(), 220.0);
}

void TestPdfLayout::sectionsFollowTheirGapsAcrossPages()
{
    // Many short rows push every section boundary to some place on a page;
    // whatever the place, a band starts a page or follows its gap.
    for (int extra = 0; extra < 12; ++extra) {
        HearingFormData record = sample(u"saved_hearing_full.json"_s);
        // From no text at all to 880 characters in steps of 80, which moves everything after the
        // memo down bit by bit. The first round clears the sample's own memo.
        record.otherMemo = repeated(u"メモ"_s, 80 * extra);
        for (const QList<Placed> &page : document(record).layout()) {
            // Starts at the second element: a band that begins a page has nothing above it to keep
            // a gap from.
            for (qsizetype i = 1; i < page.size(); ++i) {
                if (page.at(i).kind != Kind::Band)
                    continue;
                const qreal gap = page.at(i).rect.top() - page.at(i - 1).rect.bottom();
                // The full sample shows every section, so each gap stands alone here and is not
                // added to those of empty sections, as it is in emptyRecordLayout.
                const bool afterHeader = page.at(i - 1).kind == Kind::HeaderBox;
                const bool closing = page.at(i).caption == u"これから考えたいこと" || page.at(i).caption == u"家づくりメモ";
                const qreal expected = afterHeader || closing ? 12 : 10;
                QVERIFY2(qAbs(gap - expected) <= kSlack, qPrintable(page.at(i).caption));
            }
        }
    }
}

void TestPdfLayout::oversizedCardIsCutAcrossPages()
{
    HearingFormData record;
    // The sentence has 24 characters, so this is exactly 6,000 of them.
    record.wishOther = repeated(u"南向きの大きな窓から庭が見えるリビングにしたい。"_s, 6000 * 24);
    const CustomerPdfDocument document = this->document(record, u"山田"_s);
    const QList<QList<Placed>> pages = document.layout();
    QList<Placed> pieces;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        for (const Placed &element : pages.at(p)) {
            QVERIFY(element.rect.bottom() <= document.footerTop() + kSlack);
            // Every piece of a cut card keeps the card's caption, which is how the pieces are
            // found again.
            if (element.caption == u"その他自由記入") {
                pieces.append(element);
                // Later pieces start their pages.
                if (pieces.size() > 1)
                    QCOMPARE(element.rect.top(), kMargin);
            }
        }
    }
    // At least a first, a middle and a last piece, so a piece that is cut at both ends is covered
    // too.
    QVERIFY(pieces.size() >= 3);
    QCOMPARE(pages.size(), pieces.size() + 1); // the last page holds the rest and the closing boxes
}

void TestPdfLayout::oversizedHeaderAndLabelAreCut()
{
    // A name taller than a page: the header box starts under the title.
    HearingFormData record;
    const QString name = repeated(u"寿限無寿限無五劫の擦り切れ"_s, 9000);
    QList<QList<Placed>> pages = document(record, name).layout();
    // Only the title and the first piece of the header box: nothing else may come before the rest
    // of the name.
    QCOMPARE(pages.first().size(), 2);
    QCOMPARE(pages.first().at(1).kind, Kind::HeaderBox);
    QCOMPARE(pages.first().at(1).caption, u"お名前"_s);
    QVERIFY(pages.size() >= 3);

    // A hobby label taller than a page: its card is cut like any other, and
    // the value under the label is printed.
    record.lifestyleReflection.hobbies.append(
        LifestyleHobby(u"h1"_s, u"ご本人"_s, repeated(u"ニックネーム"_s, 6000), u"ギター"_s, QString(), false));
    const CustomerPdfDocument document = this->document(record);
    pages = document.layout();
    int pieces = 0;
    for (const QList<Placed> &page : pages) {
        for (const Placed &element : page) {
            QVERIFY(element.rect.bottom() <= document.footerTop() + kSlack);
            // The caption of such a card begins with the hobby's label, so counting by its start
            // finds all pieces. That the value below is printed is checked by the nickname row of
            // hostileRecordsStayOnThePage.
            pieces += element.caption.startsWith(u"ニックネーム"_s) ? 1 : 0;
        }
    }
    QVERIFY(pieces >= 2);
}

void TestPdfLayout::hostileRecordsStayOnThePage_data()
{
    // The column holds functions and not records, so a large record is built only when its own row
    // runs.
    QTest::addColumn<std::function<HearingFormData()>>("record");
    QTest::addColumn<QString>("mustShow");

    QTest::newRow("10,000 characters in every field") << std::function([] {
        return withEveryField(repeated(u"南向きの大きな窓、LDK20畳、https://example.jp/a-b/c。"_s, 10'000));
    }) << u"南向きの大きな窓"_s;
    // The text to be found is in the last of the hobbies, numbered 0 to 199; finding it means the
    // list was not cut short.
    QTest::newRow("200 hobbies") << std::function([] {
        HearingFormData record = sample(u"saved_hearing_full.json"_s);
        for (int i = 0; i < 200; ++i)
            record.lifestyleReflection.hobbies.append(LifestyleHobby(
                u"h"_s + QString::number(i), u"ご家族"_s, QString(), u"趣味"_s + QString::number(i),
                repeated(u"週末は家族でキャンプに行きたい。"_s, 400), i % 2 == 0));
        return record;
    }) << u"趣味199"_s;
    QTest::newRow("6,000-character nickname") << std::function([] {
        HearingFormData record = sample(u"saved_hearing_full.json"_s);
        record.lifestyleReflection.hobbies.append(LifestyleHobby(
            u"h"_s, u"ご本人"_s, repeated(u"とても長いニックネーム"_s, 6000), u"ギターを弾くこと"_s, QString(), false));
        return record;
    }) << u"ギターを弾くこと"_s;
    // The words to be found come after the spaces, so they are lost if the run pushes them off the
    // page.
    QTest::newRow("100,000 full-width spaces") << std::function([] {
        HearingFormData record = sample(u"saved_hearing_full.json"_s);
        record.wishOther = u"はじめ"_s + QString(100'000, QChar(0x3000)) + u"おわり"_s;
        record.otherMemo = u"　"_s.repeated(100'000) + u"メモ"_s;
        return record;
    }) << u"おわり"_s;
    // Characters a PDF's text may not hold (noncharacters, a lone surrogate)
    // are drawn and copied out as U+FFFD, never failing the document.
    QTest::newRow("noncharacters and lone surrogates") << std::function([] {
        return withEveryField(u"前\uFDD5中\uFFFE"_s + QChar(0xD800) + u"後"_s + QString::fromUcs4(U"\U0001FFFF") + u"おわり"_s);
    }) << u"前\uFFFD中\uFFFD"_s;
    QTest::newRow("a 20,000-character address") << std::function([] {
        HearingFormData record = sample(u"saved_hearing_full.json"_s);
        record.email = u"taro@"_s + repeated(u"example-"_s, 20'000) + u".jp"_s;
        return record;
    }) << u"taro@"_s;
}

void TestPdfLayout::hostileRecordsStayOnThePage()
{
    QFETCH(std::function<HearingFormData()>, record);
    QFETCH(QString, mustShow);
    // Comes first, so without the tools the whole row is skipped, the layout checks included.
    if (!PdfTools::available())
        QSKIP("poppler-utils (pdftotext) are not installed");
    const HearingFormData hostile = record();
    const CustomerPdfDocument document = this->document(hostile, hostile.customerName);
    for (const QList<Placed> &page : document.layout()) {
        for (const Placed &element : page) {
            QVERIFY2(element.rect.top() >= kMargin - kSlack, qPrintable(element.caption));
            QVERIFY2(element.rect.bottom() <= document.footerTop() + kSlack, qPrintable(element.caption));
        }
    }

    const QByteArray pdf = document.render();
    const QList<PdfTools::Line> lines = PdfTools::lines(pdf);
    // Pages count from 1, so entry 0 stays unused.
    QList<int> footers(document.pageCount() + 1, 0);
    bool shown = false;
    // The spaces round the slash are optional, as text read back from a PDF may come with or
    // without them.
    static const QRegularExpression footerText(u"^(\\d+) ?/ ?(\\d+)$"_s);
    for (const PdfTools::Line &line : lines) {
        const QString where = u"page "_s + QString::number(line.page) + u": "_s + line.text.left(40);
        // Text stands within the content area, the footer below the body.
        // Text inside boxes keeps their padding of 10 points; the title and
        // the footer stand on the margins.
        const bool inFooter = line.box.bottom() > document.footerTop() + 0.5;
        QVERIFY2(line.box.left() >= kMargin - 0.5, qPrintable(where));
        QVERIFY2(line.box.right() <= kPage.width() - kMargin - (inFooter ? 0 : 10) + 0.5, qPrintable(where));
        QVERIFY2(line.box.top() >= kMargin - 0.5, qPrintable(where));
        QVERIFY2(line.box.bottom() <= kPage.height() - kMargin + 0.5, qPrintable(where));
        // Whatever stands below the top of the footer has to be a page number. Body text that runs
        // down into it fails the match, even if it is still within the margins.
        if (inFooter) {
            const QRegularExpressionMatch footer = footerText.match(line.text);
            QVERIFY2(footer.hasMatch(), qPrintable(where));
            QCOMPARE(footer.captured(1).toInt(), line.page);
            QCOMPARE(footer.captured(2).toInt(), document.pageCount());
            ++footers[line.page];
        }
        // Looks at one line at a time, so the text asked for must be short enough not to be
        // broken.
        shown = shown || line.text.contains(mustShow);
    }
    // Without this, tools that returned no lines at all would leave the loop above with nothing to
    // check.
    QVERIFY(lines.size() > 100);
    for (int page = 1; page <= document.pageCount(); ++page)
        QCOMPARE(footers.at(page), 1);
    QVERIFY2(shown, qPrintable(mustShow));
}

void TestPdfLayout::visibleRows_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Rows>("expected");
    // Spaces and line breaks inside an answer are kept: trimming only serves to decide whether
    // there is an answer.
    QTest::newRow("answered rows stay as they are")
        << Rows{{u"電話番号"_s, u" 090 "_s}, {u"メール"_s, u"a\nb"_s}}
        << Rows{{u"電話番号"_s, u" 090 "_s}, {u"メール"_s, u"a\nb"_s}};
    // Empty, nothing but white space (the full-width space counts), and the placeholder with or
    // without spaces round it all mean no answer.
    QTest::newRow("unanswered rows go")
        << Rows{{u"a"_s, QString()}, {u"b"_s, u" \u3000\n"_s}, {u"c"_s, u"未入力"_s}, {u"d"_s, u" 未入力 "_s}}
        << Rows{};
    QTest::newRow("flag rows go whatever they hold")
        << Rows{{u"計画地なしフラグ"_s, u"あり"_s}, {u"フラグ"_s, u"x"_s}} << Rows{};
    // The label has to match as a whole: the longer one, which begins the same way, stays as it
    // is.
    QTest::newRow("customer name is the name")
        << Rows{{u"お客様名"_s, u"山田"_s}, {u"お客様名（カナ）"_s, u"ヤマダ"_s}}
        << Rows{{u"お名前"_s, u"山田"_s}, {u"お客様名（カナ）"_s, u"ヤマダ"_s}};
    QTest::newRow("placeholder inside a text stays") << Rows{{u"x"_s, u"未入力です"_s}} << Rows{{u"x"_s, u"未入力です"_s}};
}

void TestPdfLayout::visibleRows()
{
    QFETCH(Rows, rows);
    QFETCH(Rows, expected);
    QCOMPARE(CustomerPdfContent::visibleRows(rows), expected);
}

void TestPdfLayout::siteText_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("expected");
    QTest::newRow("site") << false << u"\u3000鎌倉市 "_s << u"鎌倉市"_s;
    // A blank site gives the very placeholder that visibleRows takes for no answer.
    QTest::newRow("blank") << false << u"  "_s << u"未入力"_s;
    // The flag decides before the text is looked at, so a site typed earlier does not show once it
    // is set.
    QTest::newRow("missing wins over text") << true << u"鎌倉市"_s << u"計画地なし"_s;
}

void TestPdfLayout::siteText()
{
    QFETCH(bool, missing);
    QFETCH(QString, site);
    QFETCH(QString, expected);
    HearingFormData record;
    record.projectSiteMissing = missing;
    record.projectSite = site;
    QCOMPARE(CustomerPdfContent::siteText(record), expected);
}

// Creates a QCoreApplication only, so the code tested here has to manage without what needs a
// QGuiApplication, such as QFontMetrics.
QTEST_GUILESS_MAIN(TestPdfLayout)
#include "tst_pdf_layout.moc"
