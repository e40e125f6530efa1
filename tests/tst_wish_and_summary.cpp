/*
 * Passes records through the wish forms and compares the exact text that comes out, then does the
 * same for the summary's formatting. A record enters a form by fromRecord(), is edited there, and
 * changes only when writeTo() is called. In the stored text a chosen option is a line beginning
 * with "・" and the note follows "補足: ", while a writer's line begins with "記入者" and a number. The
 * summary tests give stored values to single formatting functions, and the last one builds the
 * whole list of blocks. Each test makes its own record, so their order does not matter.
 */
#include "interview/wish_page2_form.h"
#include "interview/wish_page_form.h"
#include "models/hearing_form_data.h"
#include "models/hearing_summary_rows.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The wish pages' forms and the summary's rows, without widgets.
class TestWishAndSummary final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void categoriesEncodeInOptionOrder();
    void olderOptionLineStaysInTheNote();
    void writers_data();
    void writers();
    void followUpsKeptWhileHidden();
    void exteriorPicturesKeepTheirComments();
    void attachmentsOncePerPath();
    void secondPageLines();

    void phone_data();
    void phone();
    void entryDate_data();
    void entryDate();
    void projectSite_data();
    void projectSite();
    void landBlockFollowsTheSite();
};

void TestWishAndSummary::categoriesEncodeInOptionOrder()
{
    HearingFormData record;
    WishPageForm form = WishPageForm::fromRecord(record);
    // Ticked in the reverse of the expected order: the text follows the option list, not the order
    // of the taps.
    form.wishes.setSelected(u"kitchen"_s, u"アイランドキッチン"_s, true);
    form.wishes.setSelected(u"kitchen"_s, u"対面キッチン"_s, true);
    *form.wishes.note(u"kitchen"_s) = u"  パントリーは広めに\n家電収納も "_s;
    form.wishes.setSelected(u"ldk"_s, u"吹抜けがほしい"_s, true);
    form.wishes.setSelected(u"ldk"_s, u"吹抜けがほしい"_s, false);
    // Writing trims the note's outer spaces but keeps the line break inside it. The option ticked
    // and unticked again leaves its field empty.
    form.writeTo(record);
    // Byte for byte as the wish encoding writes it.
    QCOMPARE(record.wishKitchen, u"・対面キッチン\n・アイランドキッチン\n補足: パントリーは広めに\n家電収納も"_s);
    QCOMPARE(record.wishLdk, QString());

    WishPage2Form second = WishPage2Form::fromRecord(record);
    second.wishes.setSelected(u"budget"_s, u"住宅ローンも相談したい"_s, true);
    second.wishes.setSelected(u"budget"_s, u"できるだけ予算を抑えたい"_s, true);
    second.writeTo(record);
    QCOMPARE(record.wishBudget, u"・できるだけ予算を抑えたい\n・住宅ローンも相談したい"_s);
    QCOMPARE(record.wishParkingExterior, QString());
    // Read back, the same choices and note.
    const WishPageForm again = WishPageForm::fromRecord(record);
    QVERIFY(again.wishes.isSelected(u"kitchen"_s, u"対面キッチン"_s));
    // The form is const and note() gives a pointer to changeable text, so the cast is there for
    // reading only.
    QCOMPARE(*const_cast<WishPageForm &>(again).wishes.note(u"kitchen"_s), u"パントリーは広めに\n家電収納も"_s);
}

// A "・" line that matches no present option is kept, mark and all, as note text. On writing it
// lands behind "補足: ", so an old answer is moved but not lost.
void TestWishAndSummary::olderOptionLineStaysInTheNote()
{
    HearingFormData record;
    record.wishKitchen = u"・対面キッチン\n・IHコンロ"_s;
    WishPageForm form = WishPageForm::fromRecord(record);
    QCOMPARE(*form.wishes.note(u"kitchen"_s), u"・IHコンロ"_s);
    form.writeTo(record);
    QCOMPARE(record.wishKitchen, u"・対面キッチン\n補足: ・IHコンロ"_s);
}

void TestWishAndSummary::writers_data()
{
    QTest::addColumn<QStringList>("writers");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("stored");
    // Reading has its own expected values because the round trip is not exact: outer spaces and
    // blank lines do not come back.
    QTest::addColumn<QStringList>("readWriters");
    QTest::addColumn<QString>("readOther");

    const QStringList none(4, QString());
    QTest::newRow("nothing") << none << QString() << QString() << none << QString();
    // Empty writers 2 and 4 get no line, and writer 3 keeps the number 3. The blank line in the
    // notes is stored but dropped on reading.
    QTest::newRow("two writers and notes")
        << QStringList{u" 明るい家 "_s, QString(), u"庭で遊びたい"_s, QString()} << u"犬を飼う予定\n\n車は2台"_s
        << u"記入者1: 明るい家\n記入者3: 庭で遊びたい\n犬を飼う予定\n\n車は2台"_s
        << QStringList{u"明るい家"_s, QString(), u"庭で遊びたい"_s, QString()} << u"犬を飼う予定\n車は2台"_s;
    // The prefix is repeated on each of the writer's lines; without it the second line would be
    // read as a general note.
    QTest::newRow("a writer's text of two lines comes back whole")
        << QStringList{u"朝は日が入る寝室\n夜は静かな書斎"_s, QString(), QString(), QString()} << QString()
        << u"記入者1: 朝は日が入る寝室\n記入者1: 夜は静かな書斎"_s
        << QStringList{u"朝は日が入る寝室\n夜は静かな書斎"_s, QString(), QString(), QString()} << QString();
    // Once stored, a note that starts with a writer's prefix looks like that writer's own line, so
    // it is read into writer 3 and the notes come back empty.
    QTest::newRow("a writer's line in the notes joins that writer")
        << QStringList{QString(), QString(), u"広い庭"_s, QString()} << u"記入者3: 家庭菜園も"_s
        << u"記入者3: 広い庭\n記入者3: 家庭菜園も"_s
        << QStringList{QString(), QString(), u"広い庭\n家庭菜園も"_s, QString()} << QString();
}

void TestWishAndSummary::writers()
{
    QFETCH(QStringList, writers);
    QFETCH(QString, other);
    QFETCH(QString, stored);
    QFETCH(QStringList, readWriters);
    QFETCH(QString, readOther);
    QCOMPARE(WishPageForm::joinWishOther(writers, other), stored);
    const QHash<QString, QString> parts = WishPageForm::_parseWritersFromWishOther(stored);
    // The keys count from 1, the lists from 0. value() gives an empty string for an absent key, so
    // a silent writer needs no entry.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(parts.value(u"writer%1"_s.arg(i + 1)), readWriters.at(i));
    QCOMPARE(parts.value(u"other"_s), readOther);
}

void TestWishAndSummary::followUpsKeptWhileHidden()
{
    HearingFormData record;
    record.wishBedroomKids = u"・書斎やワークスペースがほしい"_s;
    record.studyLocation = u"・2階\n補足: 静かな場所"_s;
    record.familyCloakNear = u"・玄関"_s; // its option is not ticked
    WishPageForm form = WishPageForm::fromRecord(record);
    QVERIFY(form.showsStudy());
    // What shows depends on the ticked option, not on a stored answer: this question has an answer
    // and still stays hidden.
    QVERIFY(!form.showsFamilyCloak());
    QCOMPARE(form.studySelected, u"2階"_s);
    QCOMPARE(form.studyNote, u"静かな場所"_s);

    // Unticked: the answer stays on the page but leaves the record.
    form.wishes.setSelected(u"bedroomKids"_s, WishPageForm::kStudyOption.toString(), false);
    form.writeTo(record);
    QCOMPARE(record.studyLocation, QString());
    // Hidden questions are cleared in the record even if nobody touched them in this form.
    QCOMPARE(record.familyCloakNear, QString());
    QCOMPARE(form.studySelected, u"2階"_s);
    // Ticked again, it comes back as it was.
    form.wishes.setSelected(u"bedroomKids"_s, WishPageForm::kStudyOption.toString(), true);
    // The record's field is empty by now, so the answer can only come from the form, which kept it
    // while hidden.
    form.writeTo(record);
    QCOMPARE(record.studyLocation, u"・2階\n補足: 静かな場所"_s);
}

// Pictures and comments are two lists matched by index. One comment for three pictures is padded
// to three, and every change to one list must be made to the other.
void TestWishAndSummary::exteriorPicturesKeepTheirComments()
{
    HearingFormData record;
    record.exteriorImageAttachments = {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s};
    record.exteriorImageComments = {u"屋根"_s};
    WishPageForm form = WishPageForm::fromRecord(record);
    QCOMPARE(form.exteriorComments, (QStringList{u"屋根"_s, QString(), QString()}));
    form.exteriorComments[2] = u" 窓の配置 "_s;
    // Takes out b.jpg with its empty comment, so the comment of c.jpg moves from index 2 to 1
    // along with its picture.
    form.removeExteriorPicture(1);
    // a.jpg is already there and is skipped; d.png is added with an empty comment.
    form.addExteriorPictures({u"a.jpg"_s, u"d.png"_s});
    form.writeTo(record);
    QCOMPARE(record.exteriorImageAttachments, (QStringList{u"a.jpg"_s, u"c.jpg"_s, u"d.png"_s}));
    QCOMPARE(record.exteriorImageComments, (QStringList{u"屋根"_s, u"窓の配置"_s, QString()}));

    // Comments beyond the pictures are dropped.
    record.exteriorImageComments << u"余り"_s;
    // Three pictures and now four comments: the fourth has no picture to belong to.
    QCOMPARE(WishPageForm::fromRecord(record).exteriorComments.size(), 3);
}

// Repeats are skipped both within one call and against earlier ones. The list is therefore a.pdf,
// b.png, and removing index 0 leaves b.png alone.
void TestWishAndSummary::attachmentsOncePerPath()
{
    HearingFormData record;
    WishPageForm form = WishPageForm::fromRecord(record);
    form.addAttachments({u"C:\\a.pdf"_s, u"C:\\a.pdf"_s, u"C:\\b.png"_s});
    form.addAttachments({u"C:\\b.png"_s});
    form.removeAttachment(0);
    form.writeTo(record);
    QCOMPARE(record.wishAttachments, QStringList{u"C:\\b.png"_s});
}

void TestWishAndSummary::secondPageLines()
{
    HearingFormData record;
    QCOMPARE(WishPage2Form::budgetLine(record), u"希望予算：未入力"_s);
    QCOMPARE(WishPage2Form::moveInLine(record), u"入居希望時期：未入力"_s);
    record.desiredBudget = u"3,000～3,500万円程度"_s;
    record.desiredMoveIn = u"できるだけ早く"_s;
    QCOMPARE(WishPage2Form::budgetLine(record), u"希望予算：3,000～3,500万円程度"_s);
    QCOMPARE(WishPage2Form::moveInLine(record), u"入居希望時期：できるだけ早く"_s);
}

void TestWishAndSummary::phone_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mobile, 11 digits") << u"090(1234) 5678"_s << u"090-1234-5678"_s;
    QTest::newRow("10 digits 2-4-4") << u"0312345678"_s << u"03-1234-5678"_s;
    // Ten digits are grouped 2-4-4 whatever the area code, so 0467123456 becomes 04-6712-3456.
    QTest::newRow("letters dropped") << u"tel 0467-12-3456"_s << u"04-6712-3456"_s;
    // A number that is not regrouped is returned untouched, outer spaces included.
    QTest::newRow("9 digits as stored") << u" 012-345-678 "_s << u" 012-345-678 "_s;
    QTest::newRow("13 digits as stored") << u"+81 90 1234 5678"_s << u"+81 90 1234 5678"_s;
    // QChar::isDigit() would accept these characters, so the digits have to be picked by their
    // ASCII range.
    QTest::newRow("full-width digits are not digits") << u"０９０１２３４５６７８"_s << u"０９０１２３４５６７８"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestWishAndSummary::phone()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(HearingSummaryRows::_formatPhone(stored), shown);
}

// The rows stand on both sides of each change of era: the day of the change already belongs to the
// new one. The year is counted from the era's first, so 2025 is 2025 - 2019 + 1 = 7, and year 1 is
// written 元.
void TestWishAndSummary::entryDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("reiwa gan'nen") << u"2019/05/01"_s << u"令和元年5月1日"_s;
    QTest::newRow("heisei 31") << u"2019/04/30"_s << u"平成31年4月30日"_s;
    QTest::newRow("showa 64") << u"1989/01/07"_s << u"昭和64年1月7日"_s;
    QTest::newRow("heisei gan'nen") << u"1989/01/08"_s << u"平成元年1月8日"_s;
    QTest::newRow("showa gan'nen") << u"1926/12/25"_s << u"昭和元年12月25日"_s;
    QTest::newRow("taisho 15") << u"1926/12/24"_s << u"大正15年12月24日"_s;
    QTest::newRow("taisho gan'nen") << u"1912/07/30"_s << u"大正元年7月30日"_s;
    QTest::newRow("meiji 45") << u"1912/07/29"_s << u"明治45年7月29日"_s;
    QTest::newRow("meiji gan'nen") << u"1868/01/25"_s << u"明治元年1月25日"_s;
    QTest::newRow("before meiji") << u"1868/01/24"_s << u"1868/01/24"_s;
    QTest::newRow("today") << u" 2025/03/07 "_s << u"令和7年3月7日"_s;
    QTest::newRow("with a time") << u"2025-03-07T09:05:00"_s << u"令和7年3月7日"_s;
    QTest::newRow("already an era date") << u"令和6年1月2日"_s << u"令和6年1月2日"_s;
    QTest::newRow("taisho text does not parse") << u"大正3年"_s << u"大正3年"_s;
    QTest::newRow("unpadded") << u"2025/3/7"_s << u"2025/3/7"_s;
    // An impossible day is not rolled over into March; like other text that does not parse, it is
    // shown as stored.
    QTest::newRow("no such day") << u"2025/02/30"_s << u"2025/02/30"_s;
    QTest::newRow("empty") << u"  "_s << QString();
}

void TestWishAndSummary::entryDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(HearingSummaryRows::_formatEntryDateWareki(stored), shown);
}

void TestWishAndSummary::projectSite_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("same");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    // Both flags are set here: having no site wins over being the same as the current address.
    QTest::newRow("none") << true << true << u"横浜市"_s << u"なし"_s;
    QTest::newRow("typed site") << false << false << u"横浜市"_s << u"町田市"_s;
    QTest::newRow("same as current") << false << true << u" 横浜市 "_s << u"現住所と同じ（横浜市）"_s;
    // The address is one full-width space, which counts as empty, so the brackets are left out
    // too.
    QTest::newRow("same as an empty current") << false << true << u"　"_s << u"現住所と同じ"_s;
}

void TestWishAndSummary::projectSite()
{
    QFETCH(bool, missing);
    QFETCH(bool, same);
    QFETCH(QString, address);
    QFETCH(QString, shown);
    HearingFormData record;
    record.projectSiteMissing = missing;
    record.projectSiteSameAsCurrent = same;
    record.currentAddress = address;
    // Set in every row, so the rows that show something else prove that the flags override a typed
    // site.
    record.projectSite = u"町田市"_s;
    QCOMPARE(HearingSummaryRows::_displayProjectSite(record), shown);
}

void TestWishAndSummary::landBlockFollowsTheSite()
{
    HearingFormData record;
    record.landLocation = u"町田市"_s;
    record.landAttachments = {u"C:\\a.pdf"_s, u"C:\\b.pdf"_s};
    record.childBoyCount.clear();
    QList<HearingSummaryRows::Block> blocks = HearingSummaryRows::build(record);
    QCOMPARE(blocks.size(), 4);
    QCOMPARE(blocks.at(0).rows.size(), 13);
    // An empty count still shows its unit. The index is checked too, as the order of the rows is
    // part of the result.
    QCOMPARE(blocks.at(0).rows.at(9), (Row{u"子ども（男）人数"_s, u"人"_s}));
    QCOMPARE(blocks.at(1).rows.size(), 7);
    QCOMPARE(blocks.at(2).rows.size(), 12);
    QCOMPARE(blocks.at(2).rows.last(), (Row{u"添付資料"_s, u"C:\\a.pdf\nC:\\b.pdf"_s}));
    QCOMPARE(blocks.at(3).rows.size(), 14);

    // Without a plot: the search rows, whatever land answers remain.
    record.projectSiteMissing = true;
    blocks = HearingSummaryRows::build(record);
    QCOMPARE(blocks.at(2).rows.size(), 10);
    QCOMPARE(blocks.at(2).rows.at(0).value, u"計画地なし（未定）"_s);
    QCOMPARE(blocks.at(2).rows.at(6), (Row{u"道路方位"_s, u"土地未定"_s}));
}

// Starts a QCoreApplication only, so nothing tested here may create a widget or a pixmap.
QTEST_GUILESS_MAIN(TestWishAndSummary)
#include "tst_wish_and_summary.moc"
