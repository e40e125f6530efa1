/*
 * Fixes the wish categories and the text format in which a category's ticks and note are stored.
 * encodeWish() and decodeWish() are tested apart first, then one after the other, since the trip
 * is not exact for each input. Both work against a list of options: encoding orders and filters by
 * it, and decoding uses it to tell a ticked option from plain text. The last tests cover the
 * mapping from a category's key to its field in the record, for reading and for writing.
 */
#include "models/hearing_form_data.h"
#include "interview/hearing_request_form_helper.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An unknown key gives an empty list, with which no line can count as an option.
QStringList optionsOf(const QString &key)
{
    const WishCategoryConfig *category = HearingRequestFormHelper::wishCategory(key);
    return category ? category->options : QStringList();
}

} // namespace

class TestWishEncoding final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void categories();
    void followUpOptions();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void roundTrip_data();
    void roundTrip();
    void valueByKey_data();
    void valueByKey();
    void unknownKeyChangesNothing();
};

// The keys, their order and the option counts are all fixed here, so adding or moving a category
// or option means changing these lists too. The titles and options below are looked up by index
// and depend on the same order.
void TestWishEncoding::categories()
{
    const QList<WishCategoryConfig> &categories = HearingRequestFormHelper::wishCategories();
    QStringList keys;
    QList<qsizetype> optionCounts;
    for (const WishCategoryConfig &category : categories) {
        keys.append(category.key);
        optionCounts.append(category.options.size());
        QStringList unique = category.options;
        // removeDuplicates() returns how many entries it took out, and 0 means none were repeated.
        // It works on a copy, as it changes the list it is called on.
        QCOMPARE(unique.removeDuplicates(), 0);
    }
    QCOMPARE(keys,
             (QStringList{u"buildingOverall"_s, u"layout"_s, u"ldk"_s, u"kitchen"_s, u"bathWashToilet"_s,
                          u"bedroomKids"_s, u"storage"_s, u"exteriorDesign"_s, u"parkingExterior"_s,
                          u"budget"_s}));
    // In the order of the keys above: layout has no options and is filled by its note alone.
    QCOMPARE(optionCounts, (QList<qsizetype>{9, 0, 6, 10, 6, 6, 5, 8, 8, 7}));

    QCOMPARE(categories.at(5).title, u"寝室・子供室等の希望"_s);
    QCOMPARE(categories.at(8).title, u"駐車場・外構（宅配ボックスなど）の希望"_s);
    QCOMPARE(categories.at(3).options.at(5), u"パントリー・食品庫がほしい"_s);
    QCOMPARE(categories.at(4).options.at(4), u"トイレは1ヶ所あればよい"_s);
    QCOMPARE(categories.at(9).options.last(), u"住宅ローンも相談したい"_s);

    // Compares addresses: the lookup must return the entry in the shared list, not a copy of it.
    QCOMPARE(HearingRequestFormHelper::wishCategory(u"storage"), &categories.at(6));
    // schedule has a field in the record but is not one of the categories.
    QVERIFY(HearingRequestFormHelper::wishCategory(u"schedule") == nullptr);
}

// Neither list belongs to a category, so wishCategory() does not reach them. The texts are what a
// record stores, and rewording one would stop older answers from matching.
void TestWishEncoding::followUpOptions()
{
    QCOMPARE(HearingRequestFormHelper::studyLocationOptions(),
             (QStringList{u"1階"_s, u"2階"_s, u"寝室内"_s, u"LDKの一角"_s,
                          u"特に決めていない・提案してほしい"_s, u"その他"_s}));
    QCOMPARE(HearingRequestFormHelper::familyCloakNearOptions(),
             (QStringList{u"玄関"_s, u"洗面・脱衣室"_s, u"LDK"_s, u"寝室"_s,
                          u"特に決めていない・提案してほしい"_s, u"その他"_s}));
}

void TestWishEncoding::encode_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << u"kitchen"_s << QString() << QStringList() << QString();
    // The full-width space counts as white space, so no note marker is written for such a note.
    QTest::newRow("blank note") << u"kitchen"_s << u" \u3000\n"_s << QStringList() << QString();
    // Given as dishwasher, then facing kitchen; written in the order of the options, with the note
    // last.
    QTest::newRow("option order, trimmed note")
        << u"kitchen"_s << u"  広めに \n"_s << QStringList{u"食洗機がほしい"_s, u"対面キッチン"_s}
        << u"・対面キッチン\n・食洗機がほしい\n補足: 広めに"_s;
    // A selection that is not in this category's options is left out of the text without an error.
    QTest::newRow("unknown selection dropped")
        << u"bathWashToilet"_s << QString() << QStringList{u"対面キッチン"_s, u"浴室を広くしたい"_s}
        << u"・浴室を広くしたい"_s;
    QTest::newRow("note only category") << u"layout"_s << u"平屋"_s << QStringList() << u"補足: 平屋"_s;
    // Trimming touches the two ends of the note; the blank line and the indent inside are stored.
    QTest::newRow("multi-line note kept") << u"layout"_s << u"一行目\n\n 二行目"_s << QStringList()
                                          << u"補足: 一行目\n\n 二行目"_s;
}

void TestWishEncoding::encode()
{
    QFETCH(QString, key);
    QFETCH(QString, note);
    QFETCH(QStringList, selected);
    QFETCH(QString, expected);

    // The set keeps the order of insertion, so a row can offer its selections out of option order.
    OrderedStringSet set;
    for (const QString &item : selected)
        set.insert(item);
    QCOMPARE(encodeWish(note, optionsOf(key), set), expected);
}

void TestWishEncoding::decode_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("note");

    QTest::newRow("empty") << u"kitchen"_s << QString() << QStringList() << QString();
    QTest::newRow("blank") << u"kitchen"_s << u" \n\u3000"_s << QStringList() << QString();
    // Decoding follows the lines of the text, unlike encoding, which follows the options.
    QTest::newRow("line order kept")
        << u"kitchen"_s << u"・食洗機がほしい\n・対面キッチン\n補足: 広めに"_s
        << QStringList{u"食洗機がほしい"_s, u"対面キッチン"_s} << u"広めに"_s;
    // Text with neither a known option nor a note marker is taken whole as the note: its ends are
    // trimmed, while the blank line and indent inside survive.
    QTest::newRow("free text kept whole")
        << u"kitchen"_s << u"\n 明るいキッチン\n\n  広い作業台 \n"_s << QStringList()
        << u"明るいキッチン\n\n  広い作業台"_s;
    QTest::newRow("foreign option is no bullet")
        << u"bathWashToilet"_s << u"・対面キッチン"_s << QStringList() << u"・対面キッチン"_s;
    // Once one line is a known option the text is read line by line, and the foreign bullet goes
    // to the note with its bullet mark.
    QTest::newRow("foreign option beside a known one")
        << u"bathWashToilet"_s << u"・対面キッチン\n・浴室を広くしたい"_s
        << QStringList{u"浴室を広くしたい"_s} << u"・対面キッチン"_s;
    QTest::newRow("bare note marker") << u"kitchen"_s << u"補足:"_s << QStringList() << QString();
    QTest::newRow("marker without space") << u"layout"_s << u"補足:平屋"_s << QStringList() << u"平屋"_s;
    // The marker needs the ASCII colon; with the full-width one the line is ordinary text and is
    // kept complete.
    QTest::newRow("full-width colon is free text")
        << u"layout"_s << u"補足：平屋"_s << QStringList() << u"補足：平屋"_s;
    // Spaces are trimmed around the line and again after the bullet, and a carriage return is
    // dropped too. The second note line loses its indent here, unlike in text without marker or
    // options.
    QTest::newRow("spaces around bullet text")
        << u"kitchen"_s << u"\u3000・ 対面キッチン \r\n補足: a\n b"_s << QStringList{u"対面キッチン"_s}
        << u"a\nb"_s;
    QTest::newRow("repeated option once") << u"kitchen"_s << u"・対面キッチン\n・対面キッチン"_s
                                          << QStringList{u"対面キッチン"_s} << QString();
    // The marker does not end the list of options: a line after it is still compared with them
    // first.
    QTest::newRow("note line listing an option")
        << u"kitchen"_s << u"補足: メモ\n・対面キッチン"_s << QStringList{u"対面キッチン"_s} << u"メモ"_s;
    QTest::newRow("study location")
        << QString() << u"・LDKの一角"_s << QStringList{u"LDKの一角"_s} << QString();
}

void TestWishEncoding::decode()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QStringList, selected);
    QFETCH(QString, note);

    // An empty key stands for the study locations, which have no category key of their own.
    const QStringList options =
        key.isEmpty() ? HearingRequestFormHelper::studyLocationOptions() : optionsOf(key);
    const DecodedWish decoded = decodeWish(options, text);
    QCOMPARE(decoded.selected.items(), selected);
    QCOMPARE(decoded.note, note);
}

// The expected columns hold what comes back, not what went in.
void TestWishEncoding::roundTrip_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("expectedSelected");
    QTest::addColumn<QString>("expectedNote");

    // Encoding keeps the blank line and the indent, but decoding behind a marker trims each line
    // and drops the empty one, so three lines become two.
    QTest::newRow("two-line note")
        << u" 一行目 \n\n  二行目"_s << QStringList() << QStringList() << u"一行目\n二行目"_s;
    // The selections return in option order, because that is how they were written.
    QTest::newRow("options and note")
        << u"メモ"_s << QStringList{u"収納部分を充実させたい"_s, u"対面キッチン"_s}
        << QStringList{u"対面キッチン"_s, u"収納部分を充実させたい"_s} << u"メモ"_s;
    // A note line that reads as an option of the category comes back as a selection.
    QTest::newRow("note line that looks like an option")
        << u"メモ\n・食洗機がほしい"_s << QStringList{u"対面キッチン"_s}
        << QStringList{u"対面キッチン"_s, u"食洗機がほしい"_s} << u"メモ"_s;
}

void TestWishEncoding::roundTrip()
{
    QFETCH(QString, note);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, expectedSelected);
    QFETCH(QString, expectedNote);

    const QStringList options = optionsOf(u"kitchen"_s);
    OrderedStringSet set;
    for (const QString &item : selected)
        set.insert(item);
    const DecodedWish decoded = decodeWish(options, encodeWish(note, options, set));
    QCOMPARE(decoded.selected.items(), expectedSelected);
    QCOMPARE(decoded.note, expectedNote);
}

void TestWishEncoding::valueByKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Each field gets a distinct text so that a crossed mapping shows.
    QTest::newRow("buildingOverall") << u"buildingOverall"_s << u"wishBuildingOverall"_s;
    QTest::newRow("layout") << u"layout"_s << u"wishLayout"_s;
    QTest::newRow("ldk") << u"ldk"_s << u"wishLdk"_s;
    QTest::newRow("kitchen") << u"kitchen"_s << u"wishKitchen"_s;
    QTest::newRow("bathWashToilet") << u"bathWashToilet"_s << u"wishBathWashToilet"_s;
    QTest::newRow("bedroomKids") << u"bedroomKids"_s << u"wishBedroomKids"_s;
    QTest::newRow("storage") << u"storage"_s << u"wishStorage"_s;
    QTest::newRow("exteriorDesign") << u"exteriorDesign"_s << u"wishExteriorDesign"_s;
    QTest::newRow("parkingExterior") << u"parkingExterior"_s << u"wishParkingExterior"_s;
    QTest::newRow("budget") << u"budget"_s << u"wishBudget"_s;
    // Can be read by key although there is no category of that name.
    QTest::newRow("schedule") << u"schedule"_s << u"wishSchedule"_s;
    // An unknown key reads as an empty string, even where the record has a field of a similar
    // name.
    QTest::newRow("other has no key") << u"other"_s << QString();
    QTest::newRow("field name is no key") << u"wishLdk"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestWishEncoding::valueByKey()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // Each field holds its own name, so a crossed mapping shows.
    HearingFormData record;
    record.wishBuildingOverall = u"wishBuildingOverall"_s;
    record.wishLayout = u"wishLayout"_s;
    record.wishLdk = u"wishLdk"_s;
    record.wishKitchen = u"wishKitchen"_s;
    record.wishBathWashToilet = u"wishBathWashToilet"_s;
    record.wishBedroomKids = u"wishBedroomKids"_s;
    record.wishStorage = u"wishStorage"_s;
    record.wishExteriorDesign = u"wishExteriorDesign"_s;
    record.wishParkingExterior = u"wishParkingExterior"_s;
    record.wishBudget = u"wishBudget"_s;
    record.wishSchedule = u"wishSchedule"_s;
    record.wishOther = u"wishOther"_s;
    QCOMPARE(wishValueByKey(record, key), expected);
    // Keys without a field stop here; writing through such a key is tested separately.
    if (expected.isEmpty())
        return;

    // Builds the expected result apart from the function under test: the field is found by the
    // text it holds, then changed in a copy.
    HearingFormData expectedRecord = record;
    QString *field = nullptr;
    for (QString *candidate :
         {&expectedRecord.wishBuildingOverall, &expectedRecord.wishLayout, &expectedRecord.wishLdk,
          &expectedRecord.wishKitchen, &expectedRecord.wishBathWashToilet, &expectedRecord.wishBedroomKids,
          &expectedRecord.wishStorage, &expectedRecord.wishExteriorDesign, &expectedRecord.wishParkingExterior,
          &expectedRecord.wishBudget, &expectedRecord.wishSchedule}) {
        if (*candidate == expected)
            field = candidate;
    }
    // Checked before the write through the pointer, in case a row names a text that no field
    // holds.
    QVERIFY(field);
    *field = u"新しい値"_s;
    setWishValueByKey(record, key, u"新しい値"_s);
    // The whole record is compared, so a write that also reached another field would fail.
    QVERIFY(record == expectedRecord);
}

// Both names exist as answers in the record, but neither is a wish key. The writes must be
// ignored, leaving the text already in wishOther as it was.
void TestWishEncoding::unknownKeyChangesNothing()
{
    HearingFormData record;
    record.wishOther = u"その他"_s;
    const HearingFormData before = record;
    setWishValueByKey(record, u"other", u"x"_s);
    setWishValueByKey(record, u"studyLocation", u"x"_s);
    QVERIFY(record == before);
}

QTEST_GUILESS_MAIN(TestWishEncoding)
#include "tst_wish_encoding.moc"
