/*
 * Checks the text that hearing answers turn into: PDF rows, summary rows, land areas, dates, file
 * names and the questions for self-review. Most tests run a table of inputs against exact strings,
 * while the row tests fill a record and compare whole sections, so a changed label, order or blank
 * marker fails. The same formatter results are also followed into the PDF and summary rows, where
 * blank answers are shown differently. No state is shared between tests; each builds its own
 * record.
 */
#include "models/export_formatters.h"
#include "models/hearing_form_data.h"
#include "models/hearing_review_helper.h"
#include "models/hearing_summary_rows.h"
#include "support/test_data.h"
#include "utils/date_format_jp.h"
#include "utils/hearing_value_formatters.h"
#include "utils/text_util.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Test tables store their columns as meta types, so this lets addColumn and QFETCH carry a
// LocalDateTime.
Q_DECLARE_METATYPE(LocalDateTime)

// Readable failure output for row comparisons.
char *toString(const Row &row)
{
    // QTest::toString allocates the text and QCOMPARE frees it after printing, so a pointer to a
    // local buffer or a literal must not be returned here.
    return QTest::toString(QString(u'(' % row.label % u", " % row.value % u')'));
}

namespace {

// The marker PDF rows carry for a blank answer. The value formatters themselves return an empty
// string instead.
const QString kNone = u"未入力"_s;

// A record with nothing answered at all, "新築" included.
HearingFormData emptyRecord()
{
    HearingFormData record;
    record.planType.clear();
    return record;
}

// Pairs each label with the blank marker, keeping the order given, because the row comparisons
// depend on order.
Rows unansweredRows(const QStringList &labels)
{
    Rows rows;
    for (const QString &label : labels)
        rows.append({label, kNone});
    return rows;
}

QStringList labelsOf(const Rows &rows)
{
    QStringList labels;
    for (const Row &row : rows)
        labels.append(row.label);
    return labels;
}

// The order counts: filledRecordRows reads land rows by position, for example 1 for the area, 2
// for the roads and 10 for the attachments.
const QStringList kOwnedLandLabels{
    u"土地所在地"_s, u"土地面積"_s, u"敷地のどちら側に道路があるか"_s, u"敷地形状"_s, u"接道状況"_s,
    u"高低差の有無"_s, u"既存建物の有無"_s, u"土地について気になること"_s, u"土地・役所調査について"_s,
    u"その他・補足"_s, u"土地資料添付"_s,
};

// Also read by position in filledRecordRows, such as 3 for the kitchen, 10 for the exterior images
// and 13 for the free text, which has to stay last.
const QStringList kWishLabels{
    u"建物全体の希望"_s, u"間取りの希望"_s, u"LDKの希望"_s, u"キッチンの希望"_s,
    u"浴室・洗面・トイレの希望"_s, u"寝室・子ども室の希望"_s, u"書斎・ワークスペースの希望場所"_s,
    u"収納の希望"_s, u"ファミリークロークを設けたい場所"_s, u"外観デザインの希望"_s,
    u"外観参考画像とコメント"_s, u"駐車場・外構の希望"_s, u"予算に関する希望"_s, u"その他自由記入"_s,
};

// The selfReview table refers to these by index, so moving an entry changes the meaning of its
// rows.
const QStringList kAllReviewItems{
    u"新しい家で、どんな時間を過ごせたらうれしいか"_s,
    u"その時間に、何を大切にしたいか"_s,
    u"ご家族それぞれが楽しみたいことは何か"_s,
    u"暮らしの希望と費用のバランスをどう考えるか"_s,
    u"自分たちにとって暮らしやすい場所はどこか"_s,
};

// Repeats a whole string, so it also works for a character that takes two UTF-16 units, which
// QString(count, QChar) cannot do.
QString repeated(QStringView piece, int count)
{
    return piece.toString().repeated(count);
}

} // namespace

class TestExportFormatters final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unansweredValue_data();
    void unansweredValue();
    void emptyRecordRows();
    void filledRecordRows();
    void plotStillToFind();
    void landArea_data();
    void landArea();
    void moveInAnswer_data();
    void moveInAnswer();
    void exteriorSummary_data();
    void exteriorSummary();
    void writersNamedOnce_data();
    void writersNamedOnce();
    void createdAt_data();
    void createdAt();
    void pdfFileName_data();
    void pdfFileName();
    void selfReview_data();
    void selfReview();
    void lifestylePieces_data();
    void lifestylePieces();
    void lifestyleRowsCutSeparately();
};

void TestExportFormatters::unansweredValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << kNone;
    // The full-width space U+3000 is trimmed like ordinary white space and line breaks, so this
    // text counts as unanswered.
    QTest::newRow("full-width and line breaks") << u"\u3000\r\n "_s << kNone;
    QTest::newRow("trimmed") << u"\u3000山田 花子\n"_s << u"山田 花子"_s;
}

void TestExportFormatters::unansweredValue()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(HearingReviewHelper::_v(text), expected);
}

void TestExportFormatters::emptyRecordRows()
{
    const HearingFormData record = emptyRecord();

    Rows basic = unansweredRows({u"お客様名"_s, u"電話番号"_s, u"メールアドレス"_s, u"家族構成"_s,
                                 u"その他の家族構成"_s, u"計画地"_s});
    // A flag has no unanswered state: false prints なし, so even an empty record gets a real value
    // here.
    basic.append({u"計画地なしフラグ"_s, u"なし"_s});
    QCOMPARE(TestData::pdfRows(record, u"基本情報"), basic);

    QCOMPARE(TestData::pdfRows(record, u"計画概要"),
             unansweredRows({u"計画種別"_s, u"希望階数"_s, u"階数・空間についての補足"_s, u"希望延床面積"_s,
                             u"希望予算"_s, u"入居希望時期"_s, u"その他メモ"_s}));
    // With projectSiteMissing left false, the section lists the questions for a plot that is
    // already known. plotStillToFind covers the other set.
    QCOMPARE(TestData::pdfRows(record, u"土地について"), unansweredRows(kOwnedLandLabels));
    QCOMPARE(TestData::pdfRows(record, u"住まいへの希望"), unansweredRows(kWishLabels));
    QCOMPARE(HearingReviewHelper::buildSelfReviewItems(record), kAllReviewItems);
}

void TestExportFormatters::filledRecordRows()
{
    HearingFormData record;
    record.customerName = u" 山田 太郎 "_s;
    record.phone = u"090-1234-5678"_s;
    record.email = u"taro@example.jp"_s;
    record.familyStructure = u"夫婦＋子ども1人"_s;
    // Just a full-width space, so row 4 of the basic section must still read as unanswered.
    record.otherFamilyNotes = u"\u3000"_s;
    record.projectSite = u"札幌市"_s;
    record.desiredFloors = u"2階建て"_s;
    record.desiredArea = u"35坪"_s;
    record.desiredBudget = u"3000万円"_s;
    record.desiredMoveIn = u"1年以内"_s;
    record.moveInTimingDetail = u" 2027年3月 "_s;
    record.wishSchedule = u"入学前に"_s;
    record.landLocation = u"札幌市中央区"_s;
    record.landArea = u"1,200"_s;
    record.landAreaUnit = u"㎡"_s;
    // Both the list of road sides and the single direction below are set. Row 2 prints 北、東 and not
    // 南, so the list wins.
    record.landRoadDirections = {u"北"_s, u"東"_s};
    record.landDirection = u"南"_s;
    record.landShape = u"整形地"_s;
    record.landAttachments = {u"C:\\docs\\測量図.pdf"_s, u" 公図.pdf "_s};
    // The line break inside the answer is kept and the one at its end is trimmed away.
    record.wishKitchen = u"・対面キッチン\n補足: 広めに\n"_s;
    record.studyLocation = u"・2階"_s;
    record.exteriorImageAttachments = {u"C:\\img\\a.png"_s, u"/home/u/b.jpg"_s};
    // One comment for two images: the first line becomes a.png：玄関, while b.jpg is listed without a
    // colon.
    record.exteriorImageComments = {u" 玄関 "_s};
    record.wishOther = u"ペットと暮らしたい"_s;

    const Rows basic = TestData::pdfRows(record, u"基本情報");
    QCOMPARE(basic.at(0), (Row{u"お客様名"_s, u"山田 太郎"_s}));
    QCOMPARE(basic.at(4), (Row{u"その他の家族構成"_s, kNone}));
    QCOMPARE(basic.at(5), (Row{u"計画地"_s, u"札幌市"_s}));

    const Rows plan = TestData::pdfRows(record, u"計画概要");
    // The plan type was not set above, so this is the default of a new record, which emptyRecord
    // has to clear.
    QCOMPARE(plan.at(0), (Row{u"計画種別"_s, u"新築"_s}));
    // Three separate fields share this row: the chosen period, its detail and the wished schedule,
    // each trimmed and joined by line breaks in that order.
    QCOMPARE(plan.at(5), (Row{u"入居希望時期"_s, u"1年以内\n2027年3月\n入学前に"_s}));

    const Rows land = TestData::pdfRows(record, u"土地について");
    QCOMPARE(labelsOf(land), kOwnedLandLabels);
    // The whole number loses its comma, and 1200 / 3.305785 gives 363.0 坪.
    QCOMPARE(land.at(1).value, u"1200㎡（約363.0坪）"_s);
    QCOMPARE(land.at(2).value, u"北、東"_s);
    QCOMPARE(land.at(3).value, u"整形地"_s);
    QCOMPARE(land.at(4).value, kNone);
    // Attachment paths are printed as stored, untrimmed.
    QCOMPARE(land.at(10).value, u"C:\\docs\\測量図.pdf\n 公図.pdf "_s);

    const Rows wishes = TestData::pdfRows(record, u"住まいへの希望");
    QCOMPARE(labelsOf(wishes), kWishLabels);
    QCOMPARE(wishes.at(3).value, u"・対面キッチン\n補足: 広めに"_s);
    QCOMPARE(wishes.at(6).value, u"・2階"_s);
    QCOMPARE(wishes.at(8).value, kNone);
    QCOMPARE(wishes.at(10).value, u"・a.png：玄関\n・b.jpg"_s);
    QCOMPARE(wishes.at(13).value, u"ペットと暮らしたい"_s);
}

void TestExportFormatters::plotStillToFind()
{
    HearingFormData record = emptyRecord();
    // This flag switches the land section to the questions about finding a plot, and it outranks
    // the site entered below.
    record.projectSiteMissing = true;
    record.projectSite = u"札幌市"_s;
    // Land answers left over from the other page are not printed.
    record.landLocation = u"旧所在地"_s;

    Rows expected = unansweredRows({u"希望エリア"_s, u"学区の希望"_s, u"駅や交通の希望"_s, u"土地予算"_s,
                                    u"希望する土地の広さ"_s});
    // Not an answer but a fixed text, so it stays the same in the filled record further down.
    expected.append({u"道路方位"_s, u"土地未定"_s});
    expected.append(unansweredRows({u"日当たりの希望"_s, u"静かな環境／利便性などの希望"_s,
                                    u"土地探しで不安なこと"_s}));
    QCOMPARE(TestData::pdfRows(record, u"土地について"), expected);
    QCOMPARE(TestData::pdfRows(record, u"基本情報").last(), (Row{u"計画地なしフラグ"_s, u"あり"_s}));
    // The site is filled in, yet the flag makes it count as missing, so the question about the
    // place remains in the list.
    QCOMPARE(HearingReviewHelper::buildSelfReviewItems(record), kAllReviewItems);

    record.searchPreferredArea = u" 北区 "_s;
    record.searchLandSize = u"50"_s;
    record.searchLandSizeUnit = u"坪"_s;
    record.searchAnxieties = u"予算"_s;
    const Rows filled = TestData::pdfRows(record, u"土地について");
    QCOMPARE(filled.at(0).value, u"北区"_s);
    // 50 × 3.305785 is 165.289, shown as 165.3.
    QCOMPARE(filled.at(4).value, u"50坪（約165.3㎡）"_s);
    QCOMPARE(filled.at(5).value, u"土地未定"_s);
    QCOMPARE(filled.at(8).value, u"予算"_s);
}

void TestExportFormatters::landArea_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("expected");

    // The expected figures fit 1坪 = 3.305785㎡. 100㎡ gives 30.250001, shown as 30.3, and 30坪 gives
    // 99.17, shown as 99.2.
    QTest::newRow("square metres") << u"100"_s << u"㎡"_s << u"100㎡（約30.3坪）"_s;
    QTest::newRow("tsubo") << u"30"_s << u"坪"_s << u"30坪（約99.2㎡）"_s;
    // A number with a fraction is printed as typed, comma included, but is read without the comma
    // for the conversion: 1234.5 / 3.305785 is 373.4.
    QTest::newRow("fraction keeps commas") << u"1,234.5"_s << u"㎡"_s << u"1,234.5㎡（約373.4坪）"_s;
    QTest::newRow("whole drops commas") << u"1,200"_s << u"㎡"_s << u"1200㎡（約363.0坪）"_s;
    QTest::newRow("whole drops .0") << u"120.0"_s << u"㎡"_s << u"120㎡（約36.3坪）"_s;
    QTest::newRow("trimmed fraction") << u"\u3000100.5 "_s << u"㎡"_s << u"100.5㎡（約30.4坪）"_s;
    // Whole values are written anew from the parsed number, so a plus sign, an exponent or a
    // trailing point disappears. The bare fraction .5 keeps its typed form.
    QTest::newRow("plus sign") << u"+50"_s << u"坪"_s << u"50坪（約165.3㎡）"_s;
    QTest::newRow("exponent") << u"1e2"_s << u"㎡"_s << u"100㎡（約30.3坪）"_s;
    QTest::newRow("bare fraction") << u".5"_s << u"坪"_s << u".5坪（約1.7㎡）"_s;
    QTest::newRow("trailing point") << u"1."_s << u"㎡"_s << u"1㎡（約0.3坪）"_s;
    // 33057.85 is just below the tie in binary; "%.1f" rounds it down.
    QTest::newRow("binary rounding") << u"10000"_s << u"坪"_s << u"10000坪（約33057.8㎡）"_s;
    // Zero and negative areas get neither unit nor conversion; the trimmed text comes back as it
    // was typed.
    QTest::newRow("zero") << u"0"_s << u"㎡"_s << u"0"_s;
    QTest::newRow("minus zero") << u"-0.0"_s << u"㎡"_s << u"-0.0"_s;
    QTest::newRow("negative") << u" -5 "_s << u"㎡"_s << u"-5"_s;
    QTest::newRow("letters") << u"abc"_s << u"㎡"_s << u"abc"_s;
    // Conversion needs the unit to be exactly ㎡ or 坪. With no unit, a space in it or another
    // spelling, the number stands alone.
    QTest::newRow("no unit") << u"80"_s << QString() << u"80"_s;
    QTest::newRow("unit not trimmed") << u"80"_s << u" ㎡"_s << u"80"_s;
    QTest::newRow("other unit") << u"80"_s << u"m2"_s << u"80"_s;
    // A blank area gives an empty string even with a unit, leaving the caller to choose how a
    // blank is shown.
    QTest::newRow("empty") << u"  "_s << u"㎡"_s << QString();
    QTest::newRow("only comma") << u","_s << u"㎡"_s << u","_s;
    QTest::newRow("unit in the text") << u"100㎡"_s << u"㎡"_s << u"100㎡"_s;
    QTest::newRow("inner space") << u"1 000"_s << u"㎡"_s << u"1 000"_s;
    // Full-width digits are not taken as a number, so they come back unchanged and without a unit.
    QTest::newRow("full-width digits") << u"１００"_s << u"㎡"_s << u"１００"_s;
    QTest::newRow("inf") << u"inf"_s << u"㎡"_s << u"inf"_s;
    QTest::newRow("Infinity") << u"Infinity"_s << u"坪"_s << u"Infinity"_s;
    QTest::newRow("nan") << u"nan"_s << u"㎡"_s << u"nan"_s;
    QTest::newRow("hex") << u"0x10"_s << u"㎡"_s << u"0x10"_s;
    QTest::newRow("bare exponent") << u"1e"_s << u"㎡"_s << u"1e"_s;
    QTest::newRow("lone point") << u"."_s << u"㎡"_s << u"."_s;
    QTest::newRow("overflow") << u"1e400"_s << u"㎡"_s << u"1e400"_s;
    // 1e308 still fits a double, but multiplied by 3.305785 it passes the maximum of about
    // 1.8e308. The result has to be checked as well as the input, or the text would show inf.
    QTest::newRow("conversion overflow") << u"1e308"_s << u"坪"_s << u"1e308"_s;
}

void TestExportFormatters::landArea()
{
    QFETCH(QString, area);
    QFETCH(QString, unit);
    QFETCH(QString, expected);
    QCOMPARE(HearingValueFormatters::formatLandAreaWithBothUnits(area, unit), expected);
}

void TestExportFormatters::moveInAnswer_data()
{
    // Each row needs exactly four entries, in the order of the function's parameters, because
    // moveInAnswer reads positions 0 to 3 without checking the size.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all empty") << QStringList{{}, u" "_s, u"\u3000"_s, u"\n"_s} << QString();
    QTest::newRow("argument order, blanks dropped")
        << QStringList{u" 1年以内 "_s, QString(), u"・学期の区切り\n・繁忙期を避ける"_s, u"入学前に\n"_s}
        << u"1年以内\n・学期の区切り\n・繁忙期を避ける\n入学前に"_s;
    QTest::newRow("only the last") << QStringList{{}, {}, {}, u"未定"_s} << u"未定"_s;
}

void TestExportFormatters::moveInAnswer()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, expected);
    QCOMPARE(HearingValueFormatters::formatMoveInAnswer(texts.at(0), texts.at(1), texts.at(2), texts.at(3)),
             expected);
}

void TestExportFormatters::exteriorSummary_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("comments");
    QTest::addColumn<QString>("expected");
    // Lines come from the paths, so a comment without an image yields nothing.
    QTest::newRow("none") << QStringList() << QStringList{u"余り"_s} << QString();
    QTest::newRow("windows path, trimmed comment")
        << QStringList{u"C:\\img\\a.png"_s} << QStringList{u" 玄関\u3000"_s} << u"・a.png：玄関"_s;
    // Comments are matched by position. The first is blank and the others do not exist, and in
    // both cases the colon is left out. The name starts after the last separator of either kind,
    // so D:\x/y\z.gif becomes z.gif.
    QTest::newRow("missing and blank comments")
        << QStringList{u"/home/u/b.jpg"_s, u"c.jpg"_s, u"D:\\x/y\\z.gif"_s} << QStringList{u" "_s}
        << u"・b.jpg\n・c.jpg\n・z.gif"_s;
    QTest::newRow("extra comments ignored")
        << QStringList{u"a.png"_s} << QStringList{u"1"_s, u"2"_s} << u"・a.png：1"_s;
    // Nothing follows the last separator, so the name is empty, but the entry and its comment are
    // still printed.
    QTest::newRow("trailing separator") << QStringList{u"C:\\img\\"_s} << QStringList{u"メモ"_s}
                                        << u"・：メモ"_s;
}

void TestExportFormatters::exteriorSummary()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, comments);
    QFETCH(QString, expected);
    QCOMPARE(HearingValueFormatters::formatExteriorAttachmentSummary(paths, comments), expected);
}

// A writer's text of several lines is stored with the writer's name on each
// line; what is read names the writer once.
void TestExportFormatters::writersNamedOnce_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("one line each") << u"記入者1: 広い庭\n記入者2: 書斎"_s << u"記入者1: 広い庭\n記入者2: 書斎"_s;
    // The second line drops the name because the line directly above belongs to the same writer.
    // The last line had no name and stays as it is.
    QTest::newRow("two lines of one writer")
        << u"記入者1: 朝は家族で\n記入者1: 夜は静かに\nほか"_s << u"記入者1: 朝は家族で\n夜は静かに\nほか"_s;
    QTest::newRow("writers in turn, three lines of the second")
        << u"記入者1: a\n記入者2: b\n記入者2: c\n記入者2: d\n記入者3: e"_s
        << u"記入者1: a\n記入者2: b\nc\nd\n記入者3: e"_s;
    // A line without a writer ends the run. Dropping the second name here would make b look like
    // part of the memo.
    QTest::newRow("a writer again after other lines is named again")
        << u"記入者1: a\nメモ\n記入者1: b"_s << u"記入者1: a\nメモ\n記入者1: b"_s;
    // Lines that do not match a known writer prefix exactly are ordinary text, so even repeated
    // ones are kept whole.
    QTest::newRow("not a writer: 記入者5 and a full-width colon")
        << u"記入者5: a\n記入者5: b\n記入者1：c\n記入者1：d"_s << u"記入者5: a\n記入者5: b\n記入者1：c\n記入者1：d"_s;
}

void TestExportFormatters::writersNamedOnce()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(HearingValueFormatters::formatWishOther(stored), shown);

    // The PDF's rows and the summary's show it so.
    HearingFormData record;
    record.wishOther = stored;
    const Rows pdf = TestData::pdfRows(record, u"住まいへの希望");
    // For an empty answer the PDF row shows the blank marker through _v, while the summary row
    // below keeps the empty string.
    QCOMPARE(pdf.last(), (Row{u"その他自由記入"_s, HearingReviewHelper::_v(shown)}));
    const QList<HearingSummaryRows::Block> blocks = HearingSummaryRows::build(record);
    QCOMPARE(blocks.last().rows.last(), (Row{u"その他自由記入"_s, shown}));
}

void TestExportFormatters::createdAt_data()
{
    QTest::addColumn<LocalDateTime>("time");
    QTest::addColumn<QString>("expected");
    // Month and day are printed without leading zeros, hour and minute with two digits.
    QTest::newRow("padded time only") << LocalDateTime(QDate(2026, 3, 7), 9, 5) << u"2026年3月7日 09:05"_s;
    // Seconds and microseconds are cut off, not rounded. Rounding up would move this time into the
    // next year.
    QTest::newRow("end of year") << LocalDateTime(QDate(2026, 12, 31), 23, 59, 59, 999999)
                                 << u"2026年12月31日 23:59"_s;
    QTest::newRow("midnight") << LocalDateTime(QDate(2027, 1, 1), 0, 0) << u"2027年1月1日 00:00"_s;
}

void TestExportFormatters::createdAt()
{
    QFETCH(LocalDateTime, time);
    QFETCH(QString, expected);
    QCOMPARE(DateFormatJp::formatCreatedAtJa(time), expected);
}

void TestExportFormatters::pdfFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<LocalDateTime>("time");
    QTest::addColumn<QString>("expected");
    const LocalDateTime march7(QDate(2026, 3, 7), 23, 59);
    QTest::newRow("inner space kept") << u"サンプル 様"_s << march7 << u"ソラミネ_サンプル 様_20260307"_s;
    QTest::newRow("slash and colon") << u"a b/c:d"_s << march7 << u"ソラミネ_a b_c_d_20260307"_s;
    // Each forbidden character becomes one underscore and runs are not merged: nine from the name
    // plus one separator on either side make eleven.
    QTest::newRow("all nine") << u"\\/:*?\"<>|"_s << march7 << u"ソラミネ___________20260307"_s;
    QTest::newRow("trimmed") << u"\u3000山田\n"_s << march7 << u"ソラミネ_山田_20260307"_s;
    // A name of nothing but white space gets a placeholder, so the file name never has an empty
    // middle part.
    QTest::newRow("blank") << u" \u3000"_s << march7 << u"ソラミネ_お名前未入力_20260307"_s;
    // The year is padded to four digits, which keeps the date part at eight characters.
    QTest::newRow("padded date") << u"x"_s << LocalDateTime(QDate(987, 1, 2), 0, 0) << u"ソラミネ_x_09870102"_s;
    // Breaks and tabs inside the name become underscores, whereas those at its ends are trimmed,
    // as in the row named trimmed.
    QTest::newRow("line break inside") << u"山田\n太郎\t様"_s << march7 << u"ソラミネ_山田_太郎_様_20260307"_s;
    // 80 characters at most; a long name is cut between two characters, never
    // inside a surrogate pair or before a combining mark.
    QTest::newRow("2,000 characters") << QString(2000, u'長') << march7
                                      << u"ソラミネ_"_s + QString(66, u'長') + u"_20260307"_s;
    // The name has room for 66 UTF-16 units. After 65 letters the emoji needs two, so it is
    // dropped whole and the result stays one unit short.
    QTest::newRow("pair at the cut") << QString(65, u'a') + u"😀😀"_s << march7
                                     << u"ソラミネ_"_s + QString(65, u'a') + u"_20260307"_s;
    // The kana would fit as unit 66, but its combining mark would not. Keeping the kana alone
    // would change the character, so both go.
    QTest::newRow("combining mark at the cut") << QString(65, u'a') + u"か\u3099z"_s << march7
                                               << u"ソラミネ_"_s + QString(65, u'a') + u"_20260307"_s;
    // The prefix takes 5 units and the date with its underscore 9, so 80 - 14 leaves 66 for the
    // name, and a name of that length is not cut.
    QTest::newRow("exactly fits") << QString(66, u'x') << march7 << u"ソラミネ_"_s + QString(66, u'x') + u"_20260307"_s;
}

void TestExportFormatters::pdfFileName()
{
    QFETCH(QString, name);
    QFETCH(LocalDateTime, time);
    QFETCH(QString, expected);
    const QString built = ExportFormatters::buildCustomerPdfBaseFileName(time, name);
    QCOMPARE(built, expected);
    QVERIFY(built.size() <= ExportFormatters::kMaxPdfBaseFileNameLength);
}

void TestExportFormatters::selfReview_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("hobbyEnjoyment");
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("missing");
    // Holds indexes into kAllReviewItems: 0 for the opening, 1 for the values, 2 for the hobbies,
    // 3 for the budget and 4 for the site. A lone -1 stands for the closing question used when
    // nothing is missing.
    QTest::addColumn<QList<int>>("items");

    QTest::newRow("blank answers count as missing")
        << u" "_s << u"\u3000"_s << u"\n"_s << u" "_s << u" "_s << false << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("only the site missing") << u"映画"_s << u"団らん"_s << u"庭でBBQ"_s << u"3000万円"_s
                                           << QString() << false << QList<int>{4};
    QTest::newRow("missing flag beats a site")
        << u"映画"_s << u"団らん"_s << u"庭でBBQ"_s << u"3000万円"_s << u"札幌市"_s << true << QList<int>{4};
    QTest::newRow("hobby without answer")
        << u"映画"_s << QString() << QString() << u"3000万円"_s << u"札幌市"_s << false << QList<int>{1, 2};
    QTest::newRow("everything answered")
        << u"映画"_s << u"団らん"_s << u"庭でBBQ"_s << u"3000万円"_s << u"札幌市"_s << false << QList<int>{-1};
}

void TestExportFormatters::selfReview()
{
    QFETCH(QString, opening);
    QFETCH(QString, values);
    QFETCH(QString, hobbyEnjoyment);
    QFETCH(QString, budget);
    QFETCH(QString, site);
    QFETCH(bool, missing);
    QFETCH(QList<int>, items);

    HearingFormData record;
    record.lifestyleReflection.opening = opening;
    record.lifestyleReflection.values = values;
    // A hobby entry without an answer must not count.
    record.lifestyleReflection.hobbies.append(LifestyleHobby(u"h1"_s, u"夫"_s, {}, {}, {}, false));
    // One answered hobby is enough: h1 stays blank in every row, yet the fully answered row
    // expects no question about hobbies.
    record.lifestyleReflection.hobbies.append(
        LifestyleHobby(u"h2"_s, u"妻"_s, {}, {}, hobbyEnjoyment, false));
    record.desiredBudget = budget;
    record.projectSite = site;
    record.projectSiteMissing = missing;

    QStringList expected;
    // The result is never expected to be empty, since a complete record still gets one question to
    // talk over.
    for (const int index : items) {
        expected.append(index < 0 ? u"今の回答を読み返し、家族で話してみたいことはあるか"_s
                                  : kAllReviewItems.at(index));
    }
    QCOMPARE(HearingReviewHelper::buildSelfReviewItems(record), expected);
}

void TestExportFormatters::lifestylePieces_data()
{
    QTest::addColumn<QString>("story");
    QTest::addColumn<QStringList>("pieces");

    const QString a300 = repeated(u"あ", 300);
    QTest::newRow("exactly 300") << a300 << QStringList{a300};
    QTest::newRow("301") << QString(a300 + u"い") << QStringList{a300, u"い"_s};
    // A multiple of the limit must end cleanly, with two pieces and no empty third one.
    QTest::newRow("600") << QString(a300 + repeated(u"い", 300)) << QStringList{a300, repeated(u"い", 300)};
    QTest::newRow("601, one mark per piece")
        << QString(a300 + a300 + u"う") << QStringList{a300, a300, u"う"_s};
    // 299 kana and one emoji are 300 code points but 301 UTF-16 units. Cutting by QString size
    // would split the emoji's surrogate pair.
    const QString emojiLast = repeated(u"あ", 299) + u"😀"_s;
    QTest::newRow("emoji as 300th code point") << QString(emojiLast + u"い") << QStringList{emojiLast, u"い"_s};
    QTest::newRow("emoji as 301st code point") << QString(a300 + u"😀") << QStringList{a300, u"😀"_s};
    // The story is the person's own text, so its outer spaces and line break are printed
    // untrimmed.
    QTest::newRow("spaces kept") << u"  物語\n"_s << QStringList{u"  物語\n"_s};
}

void TestExportFormatters::lifestylePieces()
{
    QFETCH(QString, story);
    QFETCH(QStringList, pieces);

    // An edited story without answers gives exactly three rows: the story,
    // the note about the reflection and the edit mark.
    HearingFormData record;
    // Storing the text through editStory also brings the row that marks it as edited, which is
    // expected last below.
    record.lifestyleReflection.editStory(story);

    Rows expected;
    // The first piece carries the plain label and each later one the label with （続き）, so 601
    // characters give one plain row and two continued ones.
    for (qsizetype i = 0; i < pieces.size(); ++i)
        expected.append({i == 0 ? u"新しい家での一日"_s : u"新しい家での一日（続き）"_s, pieces.at(i)});
    expected.append({u"暮らしの振り返りについて"_s, u"今、思い描いている暮らしです。実現が確定した設計ではありません。"_s});
    expected.append({u"振り返りの編集"_s, u"ご本人が編集した文章"_s});

    const Rows result = ExportFormatters::lifestylePdfPairs(record);
    QCOMPARE(result, expected);
    // Counts code points, the same measure as the cut, and covers the fixed note rows as well as
    // the story.
    for (const Row &row : result)
        QVERIFY(TextUtil::codePointCount(row.value) <= 300);
}

void TestExportFormatters::lifestyleRowsCutSeparately()
{
    // A record without any lifestyle answers adds no rows, not even the note about the reflection.
    QVERIFY(ExportFormatters::lifestylePdfPairs(HearingFormData()).isEmpty());

    // A long opening is cut under its own label; rows stay in their order.
    HearingFormData record;
    // 450 characters make one piece of 300 and one of 150, so exactly one continued row is
    // expected.
    record.lifestyleReflection.opening = repeated(u"家", 450);
    const Rows rows = ExportFormatters::lifestylePdfPairs(record);
    QStringList labels = labelsOf(rows);
    // Looked up by label because other rows may come before it. The check that it was found has to
    // precede the use of first as an index.
    const qsizetype first = labels.indexOf(u"楽しみな時間（回答原文）"_s);
    QVERIFY(first >= 0);
    QCOMPARE(labels.at(first + 1), u"楽しみな時間（回答原文）（続き）"_s);
    // Joining the two pieces must give back the whole answer, so the cut neither loses nor adds a
    // character.
    QCOMPARE(QString(rows.at(first).value + rows.at(first + 1).value), record.lifestyleReflection.opening);
    QCOMPARE(labels.count(u"楽しみな時間（回答原文）（続き）"_s), 1);
}

// Runs with a QCoreApplication and without a GUI, which is enough because these tests work on
// plain values.
QTEST_GUILESS_MAIN(TestExportFormatters)
#include "tst_export_formatters.moc"
