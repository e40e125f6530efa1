/*
 * Checks how saved answers and drafts become the rows of one list, and how that list is searched,
 * filtered, sorted and opened in Explorer, all without widgets. Test data start as JSON, become
 * SavedListEntry values through SavedList::fromSaved or fromDraft, and go into a SavedAnswersModel
 * with setEntries; a SavedAnswersFilter on top narrows and orders them. The filter numbers its
 * rows differently from the model, so tests that need a row's key go back through mapToSource
 * before asking the model for the entry. Label, attachment and command functions are called
 * directly, with no model between.
 */
#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "saved/saved_answers_filter.h"
#include "saved/saved_answers_model.h"
#include "saved/saved_list.h"
#include "services/folder_opening.h"
#include "services/list_columns.h"
#include "utils/json.h"
#include "utils/search_text.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Fixed times instead of the clock, so that the displayed text (2026年3月7日 09:05) can be compared
// literally and the order of the rows is known beforehand.
const LocalDateTime kToday(QDate(2026, 3, 7), 9, 5);
const LocalDateTime kYesterday(QDate(2026, 3, 6), 18, 30);

// The creation time is the only time a saved row gets here, and it fills the same column as a
// draft's last update. Without a plan overview the row counts no attachments.
SavedHearing saved(const QString &id, const LocalDateTime &createdAt, Json basicInfo, Json planOverview = Json::object())
{
    return SavedHearing(id, createdAt, std::move(basicInfo), std::move(planOverview));
}

// Takes the time before the JSON, while DraftHearing takes it last. The phone key does two jobs in
// the list: it is the entry's key, and it is the telephone shown when the answers hold no phone of
// their own.
DraftHearing draft(const QString &phoneKey, const QString &step, const LocalDateTime &updatedAt, Json basicInfo,
                   Json planOverview = Json::object())
{
    return DraftHearing(phoneKey, step, std::move(basicInfo), std::move(planOverview), updatedAt);
}

// Name, reading, telephone and site of one customer, as the list indexes them.
SavedListEntry yamada()
{
    // The reading is in full-width katakana and the number has hyphens, so a query in hiragana, in
    // half-width kana or in bare digits can only match after both sides were brought to a common
    // form.
    return SavedList::fromSaved(saved(u"a"_s, kToday,
                                      Json{{"customerName", "山田 太郎"},
                                           {"customerFurigana", "ヤマダ タロウ"},
                                           {"phone", "090-1234-5678"},
                                           {"projectSite", "横浜市青葉区"}}));
}

} // namespace

// The rows of the saved answers list, its search and its filter, without widgets.
class TestSavedList final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself:
    // it fills the table over whose rows the slot of the same name is then repeated.
    void draftSiteLabel_data();
    void draftSiteLabel();
    void attachments_data();
    void attachments();
    void rowsOfEachKind();
    void newestFirstWhateverTheKind();
    void search_data();
    void search();
    void filterByKindAndSearch();
    void typingFindsWhatEachQueryFinds_data();
    void typingFindsWhatEachQueryFinds();
    void sortByClickedColumn();
    void namesSortByTheirReading();
    void sortByColumn_data();
    void sortByColumn();
    void modelsKeepTheirContract();
    void explorerCommands_data();
    void explorerCommands();
};

// The rows follow the order of precedence: the missing flag, then the same-as-current flag, then
// the site text, then the placeholder. The values are JSON text, so that a row can hold a key of
// the wrong type.
void TestSavedList::draftSiteLabel_data()
{
    QTest::addColumn<QByteArray>("basicInfo");
    QTest::addColumn<QString>("label");
    QTest::newRow("site missing wins") << QByteArray(R"({"projectSiteMissing":true,"projectSite":"青葉区"})")
                                       << u"計画地なし"_s;
    // The address loses its full-width and its plain space before it goes into the brackets, and
    // the separate site (港北区) is ignored while the flag is set.
    QTest::newRow("same as current, with the address")
        << QByteArray(R"({"projectSiteSameAsCurrent":true,"currentAddress":"　横浜市 ","projectSite":"港北区"})")
        << u"現住所と同じ（横浜市）"_s;
    QTest::newRow("same as current, no address") << QByteArray(R"({"projectSiteSameAsCurrent":true})")
                                                 << u"現住所と同じ"_s;
    QTest::newRow("the site, trimmed") << QByteArray(R"({"projectSite":"  青葉区\n"})") << u"青葉区"_s;
    QTest::newRow("a flag stored as text is not set")
        << QByteArray(R"({"projectSiteMissing":"true","projectSite":"青葉区"})") << u"青葉区"_s;
    // Three spaces trim to nothing, which counts the same as a key that is not there.
    QTest::newRow("nothing") << QByteArray(R"({"projectSite":"   "})") << u"計画地未入力"_s;
    QTest::newRow("empty section") << QByteArray("{}") << u"計画地未入力"_s;
}

void TestSavedList::draftSiteLabel()
{
    QFETCH(QByteArray, basicInfo);
    QFETCH(QString, label);
    QCOMPARE(ListColumns::_buildDraftSiteLabel(Json::parse(basicInfo.toStdString())), label);
}

void TestSavedList::attachments_data()
{
    QTest::addColumn<QByteArray>("planOverview");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("absent") << QByteArray("{}") << QStringList();
    // A single text where a list is expected gives no paths at all, not a list of one.
    QTest::newRow("not a list") << QByteArray(R"({"landAttachments":"C:/a.pdf"})") << QStringList();
    // Inside the raw literal the escapes belong to JSON: the double backslash is one backslash in
    // the path, and the third element is a space followed by a full-width space, so it is blank.
    // Four elements leave two paths.
    QTest::newRow("empty and blank texts between two paths")
        << QByteArray(R"({"landAttachments":["C:\\図面\\a.pdf",""," \u3000","D:/b.png"]})")
        << QStringList{u"C:\\図面\\a.pdf"_s, u"D:/b.png"_s};
    // Blankness only decides whether an element is dropped; a path that stays keeps its outer
    // spaces.
    QTest::newRow("kept untrimmed, null dropped, numbers as text")
        << QByteArray(R"({"landAttachments":[" c.pdf ",null,5]})") << QStringList{u" c.pdf "_s, u"5"_s};
}

void TestSavedList::attachments()
{
    QFETCH(QByteArray, planOverview);
    QFETCH(QStringList, paths);
    QCOMPARE(ListColumns::_extractAttachments(Json::parse(planOverview.toStdString())), paths);
}

void TestSavedList::rowsOfEachKind()
{
    SavedAnswersModel model;
    // The first row has a blank name, no phone, and three attachments of which the middle one is
    // empty, so it must show two. The second takes its telephone from the phone key. The third
    // carries a step that has no label.
    model.setEntries({
        SavedList::fromSaved(saved(u"s"_s, kToday, Json{{"customerName", " "}, {"projectSiteMissing", true}},
                                   Json{{"landAttachments", Json{"C:/a.pdf", "", "C:/b.pdf"}}})),
        SavedList::fromDraft(draft(u"09011112222"_s, u"land_condition"_s, kYesterday,
                                   Json{{"customerName", ""}, {"projectSiteMissing", true}})),
        SavedList::fromDraft(draft(u"0312345678"_s, u"somewhere_else"_s, kYesterday, Json{{"customerName", "佐藤"}})),
    });
    // Reads the cells as the view would, from column 0 up to but not including Actions, which
    // makes seven of the eight columns.
    const auto row = [&model](int r) {
        QStringList cells;
        for (int c = 0; c < SavedAnswersModel::Actions; ++c)
            cells << model.index(r, c).data().toString();
        return cells;
    };
    // A name of one space counts as no name, and a saved row has no step, hence the last dash. The
    // same missing-site flag reads なし here but 計画地なし in the draft below. Hours and minutes are
    // padded to two digits, month and day are not.
    QCOMPARE(row(0), (QStringList{u"保存済"_s, u"お名前未入力"_s, u"-"_s, u"なし"_s, u"2026年3月7日 09:05"_s, u"-"_s,
                                  u"2件"_s}));
    QCOMPARE(row(1), (QStringList{u"一時保存"_s, u"お名前未入力"_s, u"09011112222"_s, u"計画地なし"_s,
                                  u"2026年3月6日 18:30"_s, u"土地条件"_s, u"0件"_s}));
    // A step without a label falls back to a general text, so the raw key never reaches this cell.
    QCOMPARE(row(2).at(5), u"入力途中"_s);
    QCOMPARE(model.headerData(SavedAnswersModel::Actions, Qt::Horizontal).toString(), u"操作"_s);
    QCOMPARE(model.columnCount(), 8);
}

void TestSavedList::newestFirstWhateverTheKind()
{
    // Given as 6 March 2026, 1 January 2025 and 7 March 2026. The draft must land between the two
    // saved rows, which only happens when its update time is compared with their creation times.
    QList<SavedListEntry> entries{
        SavedList::fromDraft(draft(u"1"_s, u"basic_info"_s, kYesterday, Json::object())),
        SavedList::fromSaved(saved(u"old"_s, LocalDateTime(QDate(2025, 1, 1), 8, 0), Json::object())),
        SavedList::fromSaved(saved(u"new"_s, kToday, Json::object())),
    };
    SavedList::sortNewestFirst(entries);
    QCOMPARE(entries.at(0).key, u"new"_s);
    QVERIFY(entries.at(1).isDraft());
    QCOMPARE(entries.at(2).key, u"old"_s);
}

void TestSavedList::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    // Each query is matched against the one entry from yamada(), whose number is 090-1234-5678.
    QTest::newRow("name") << u"山田"_s << true;
    QTest::newRow("reading in hiragana") << u"やまだ"_s << true;
    QTest::newRow("reading in half-width katakana") << u"ﾔﾏﾀﾞ"_s << true;
    QTest::newRow("last four digits") << u"5678"_s << true;
    QTest::newRow("full-width digits") << u"１２３４"_s << true;
    // As written, the number does not contain this text; its digits alone, 09012345678, do.
    QTest::newRow("digits across the hyphen") << u"12345678"_s << true;
    QTest::newRow("other separators") << u"090(1234)5678"_s << true;
    QTest::newRow("full-width hyphens") << u"０９０－１２３４"_s << true;
    QTest::newRow("site") << u"青葉"_s << true;
    // The words are parted by a full-width space and sit in different fields, one in the name and
    // one in the site. Each word has to be found, as the next row shows.
    QTest::newRow("two words, both found") << u"山田　青葉"_s << true;
    QTest::newRow("two words, one missing") << u"山田 港北"_s << false;
    QTest::newRow("digits not in the number") << u"9999"_s << false;
    QTest::newRow("another name") << u"佐藤"_s << false;
}

void TestSavedList::search()
{
    QFETCH(QString, query);
    QFETCH(bool, found);
    const SavedListEntry entry = yamada();
    // Uses the matching function itself, without a filter: it takes the entry's indexed text, the
    // bare digits of its telephone and the query already folded.
    QCOMPARE(SearchText::matches(entry.searchText, SearchText::digits(entry.telephone), SearchText::fold(query)), found);
}

void TestSavedList::filterByKindAndSearch()
{
    SavedAnswersModel model;
    model.setEntries({yamada(),
                      SavedList::fromDraft(draft(u"09055556666"_s, u"basic_info"_s, kYesterday,
                                                 Json{{"customerName", "山田 花子"}})),
                      SavedList::fromDraft(draft(u"0312345678"_s, u"basic_info"_s, kYesterday,
                                                 Json{{"customerName", "佐藤"}}))});
    SavedAnswersFilter filter;
    filter.setSourceModel(&model);
    QCOMPARE(filter.rowCount(), 3);
    // The kind and the search text are set separately and both must hold, so the steps below
    // change one while the other stays in force.
    filter.setKind(SavedListEntry::Kind::Draft);
    QCOMPARE(filter.rowCount(), 2);
    filter.setSearch(u"ヤマダ"_s); // only the saved one has a reading
    QCOMPARE(filter.rowCount(), 0);
    // Two names contain 山田, but the kind is still Draft, so only 山田 花子 is left.
    filter.setSearch(u"山田"_s);
    QCOMPARE(filter.rowCount(), 1);
    QCOMPARE(filter.index(0, SavedAnswersModel::Name).data().toString(), u"山田 花子"_s);
    // No kind means both kinds. The search for 山田 still applies, which brings the saved row back
    // but not 佐藤.
    filter.setKind(std::nullopt);
    QCOMPARE(filter.rowCount(), 2);
    // A search of nothing but spaces is no search, and all three rows return.
    filter.setSearch(u"  "_s);
    QCOMPARE(filter.rowCount(), 3);
    // Nothing of this touches the rows themselves.
    QCOMPARE(model.rowCount(), 3);
}

// However the search gets to a text (typed on, taken back, or with the kind
// changed on the way), the list shows exactly the rows that text finds row by
// row, in order: the shortcuts (looking only at the rows a narrower search
// left, looking in one text of all rows) never add or lose a row.
void TestSavedList::typingFindsWhatEachQueryFinds_data()
{
    QTest::addColumn<QStringList>("steps"); // texts in the field, in turn; "kind:draft" / "kind:all" pick a kind
    // Plays a user typing the text and then deleting it again: "-12" gives "-", "-1", "-12", "-1",
    // "-" and the empty text. Both directions matter, as a growing text can narrow the rows while
    // a shrinking one must bring rows back.
    const auto typed = [](const QString &text) {
        QStringList steps;
        for (qsizetype i = 1; i <= text.size(); ++i)
            steps << text.left(i);
        for (qsizetype i = text.size() - 1; i >= 0; --i)
            steps << text.left(i);
        return steps;
    };
    QTest::newRow("a name and back") << typed(u"山田 花"_s);
    QTest::newRow("a number's last digits") << typed(u"5678"_s);
    // The lone hyphen holds no digit, the steps after it do, so the way of matching can change
    // although the text only grows.
    QTest::newRow("a sign that becomes a number") << typed(u"-12"_s);
    // In half-width kana the voiced mark is a character of its own: ｶ and ｶﾞ are one kana each in
    // full width, カ and ガ, so the longer text does not simply extend the shorter one.
    QTest::newRow("half-width kana and their voiced mark") << typed(u"ｶﾞﾄｳ"_s);
    QTest::newRow("two words") << typed(u"090 佐"_s);
    QTest::newRow("full-width digits") << typed(u"０３１２"_s);
    // Ends on the empty text with the draft kind still set, so the last list is all drafts and not
    // all rows.
    QTest::newRow("kind changed on the way")
        << QStringList{u"山"_s, u"kind:draft"_s, u"山田"_s, u"kind:all"_s, u"山"_s, u"kind:draft"_s, QString()};
}

void TestSavedList::typingFindsWhatEachQueryFinds()
{
    QFETCH(QStringList, steps);
    SavedAnswersModel model;
    // The numbers overlap, so the digit queries find several rows: four of the five end in 5678,
    // and two begin with 0312. All five names differ, which lets the comparison at the end of each
    // step tell the rows apart by name alone.
    model.setEntries({yamada(),
                      SavedList::fromDraft(draft(u"09055556666"_s, u"basic_info"_s, kYesterday,
                                                 Json{{"customerName", "山田 花子"}, {"phone", "090-5555-6666"}})),
                      SavedList::fromDraft(draft(u"0312345678"_s, u"basic_info"_s, kYesterday,
                                                 Json{{"customerName", "佐藤"}, {"customerFurigana", "ｻﾄｳ"}})),
                      SavedList::fromSaved(saved(u"b"_s, kYesterday,
                                                 Json{{"customerName", "加藤"}, {"customerFurigana", "ガトウ"},
                                                      {"phone", "03-1212-5678"}})),
                      SavedList::fromSaved(saved(u"c"_s, kYesterday,
                                                 Json{{"customerName", "カトウ"}, {"phone", "09012125678"}}))});
    SavedAnswersFilter filter;
    filter.setSourceModel(&model);
    filter.sort(SavedAnswersModel::Name, Qt::AscendingOrder);
    SavedAnswersFilter fresh; // each text on a filter that saw no other
    std::optional<SavedListEntry::Kind> kind;
    // The filter under test lives through all steps and so carries its state from one to the next.
    // The chosen kind is also kept in a variable, because the second filter and the count below
    // need it.
    for (const QString &step : std::as_const(steps)) {
        if (step == u"kind:draft")
            kind = SavedListEntry::Kind::Draft;
        else if (step == u"kind:all")
            kind.reset();
        if (step.startsWith(u"kind:"))
            filter.setKind(kind);
        else
            filter.setSearch(step);
        // The source is taken away and given back at each step, so that this filter builds its
        // rows from the model again. It gets the same sort column, or the two lists could differ
        // in order alone.
        fresh.setSourceModel(nullptr);
        fresh.setSourceModel(&model);
        fresh.sort(SavedAnswersModel::Name, Qt::AscendingOrder);
        fresh.setKind(kind);
        // Takes the text from the other filter and not from the step, since a "kind:" step leaves
        // the search text as it was.
        fresh.setSearch(filter.search());
        QStringList shown;
        QStringList expected;
        for (int row = 0; row < filter.rowCount(); ++row)
            shown << filter.index(row, SavedAnswersModel::Name).data().toString();
        // One query is built for the step and then asked about each entry, whose folded text and
        // bare digits are ready beforehand.
        const SearchText::Query query(filter.search());
        for (int row = 0; row < fresh.rowCount(); ++row) {
            const SavedListEntry &entry = model.entry(fresh.mapToSource(fresh.index(row, 0)).row());
            QVERIFY(query.matches(entry.searchText, entry.telephoneDigits));
            expected << entry.displayName;
        }
        // Counts the matching entries of the whole model without any filter. Each row of the
        // second filter was checked to match, so an equal count means that it missed none either;
        // only then is it fit to judge the first filter.
        int found = 0;
        for (const SavedListEntry &entry : model.entries())
            found += (!kind || entry.kind == *kind) && query.matches(entry.searchText, entry.telephoneDigits);
        QCOMPARE(expected.size(), found);
        QCOMPARE(shown, expected);
    }
}

void TestSavedList::sortByClickedColumn()
{
    SavedAnswersModel model;
    // Sorting by the displayed text would put 2025年12月 before 2025年3月.
    model.setEntries({SavedList::fromSaved(saved(u"march"_s, LocalDateTime(QDate(2025, 3, 1), 9, 0), Json::object())),
                      SavedList::fromSaved(saved(u"december"_s, LocalDateTime(QDate(2025, 12, 1), 9, 0), Json::object()))});
    SavedAnswersFilter filter;
    filter.setSourceModel(&model);
    // Neither row has a name, so the tests below tell them apart by key.
    filter.sort(SavedAnswersModel::UpdatedAt, Qt::DescendingOrder);
    QCOMPARE(model.entry(filter.mapToSource(filter.index(0, 0)).row()).key, u"december"_s);
    filter.sort(SavedAnswersModel::UpdatedAt, Qt::AscendingOrder);
    QCOMPARE(model.entry(filter.mapToSource(filter.index(0, 0)).row()).key, u"march"_s);
}

// Each column sorts by its SortRole: names and sites in Japanese order (kana
// of both scripts together, before kanji), kinds and counts by value, and
// rows with equal keys keep the newest first.
void TestSavedList::sortByColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending"); // the rows' keys
    // The keys name the script of the customer's name: abe, アベ, いとう, 山田. The sites are given
    // crosswise, so the key does not tell the script of the site.
    QTest::newRow("name") << int(SavedAnswersModel::Name) << QStringList{u"latin"_s, u"katakana"_s, u"hiragana"_s, u"kanji"_s};
    // A shorter text that the longer one begins with comes first, whatever the script.
    QTest::newRow("site") << int(SavedAnswersModel::Site) << QStringList{u"kanji"_s, u"hiragana"_s, u"katakana"_s, u"latin"_s};
    // By number the counts run 0, 1, 2, 10; compared as text, 10 would come before 2.
    QTest::newRow("attachments") << int(SavedAnswersModel::Attachments)
                                 << QStringList{u"kanji"_s, u"katakana"_s, u"hiragana"_s, u"latin"_s};
    // The three saved rows are equal in kind and follow each other by date, 9, 8 and 7 March,
    // before the only draft.
    QTest::newRow("kind, newest first within") << int(SavedAnswersModel::Kind)
                                               << QStringList{u"katakana"_s, u"kanji"_s, u"latin"_s, u"hiragana"_s};
}

void TestSavedList::sortByColumn()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    // Makes a plan overview with the given number of attachments, each path different and none
    // blank, so that all of them count.
    const auto paths = [](int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back("C:/" + std::to_string(i) + ".pdf");
        return Json{{"landAttachments", list}};
    };
    SavedAnswersModel model;
    // Newest first, as loaded; 10 attachments sort after 2 by value, not as text.
    model.setEntries({
        SavedList::fromSaved(saved(u"katakana"_s, LocalDateTime(QDate(2026, 3, 9), 9, 0),
                                   Json{{"customerName", "アベ"}, {"projectSite", "よこはま"}}, paths(1))),
        SavedList::fromSaved(saved(u"kanji"_s, LocalDateTime(QDate(2026, 3, 8), 9, 0),
                                   Json{{"customerName", "山田"}, {"projectSite", "あおば"}}, paths(0))),
        SavedList::fromSaved(saved(u"latin"_s, LocalDateTime(QDate(2026, 3, 7), 9, 0),
                                   Json{{"customerName", "abe"}, {"projectSite", "ヨコハマ区"}}, paths(10))),
        SavedList::fromDraft(draft(u"hiragana"_s, u"basic_info"_s, LocalDateTime(QDate(2026, 3, 6), 9, 0),
                                   Json{{"customerName", "いとう"}, {"projectSite", "アオバ台"}}, paths(2))),
    });
    SavedAnswersFilter filter;
    filter.setSourceModel(&model);
    const auto keys = [&model](const SavedAnswersFilter &shown) {
        QStringList rows;
        for (int row = 0; row < shown.rowCount(); ++row)
            rows << model.entry(shown.mapToSource(shown.index(row, 0)).row()).key;
        return rows;
    };
    filter.sort(column, Qt::AscendingOrder);
    QCOMPARE(keys(filter), ascending);
    // Rows replaced: sorted again from their own keys, as a new filter sorts them.
    model.setEntries(QList<SavedListEntry>(model.entries().crbegin(), model.entries().crend()));
    // The first filter gets no second sort() call, while this one is sorted after the rows were
    // replaced. Equal results mean that the column and the order outlive setEntries.
    SavedAnswersFilter fresh;
    fresh.setSourceModel(&model);
    fresh.sort(column, Qt::AscendingOrder);
    QCOMPARE(keys(filter), keys(fresh));
}

// Names in gojūon order of their readings (kanji sorted by code point would
// put 山田 before 佐藤), equal readings (in either kana) by the name as
// written, a name without a reading (or a blank one) by its own letters, and
// rows without a name after all others.
void TestSavedList::namesSortByTheirReading()
{
    // An empty reading leaves the key out of the JSON, while a blank one is stored as it is, so
    // both ways of having no reading are covered.
    const auto named = [](const QString &id, const LocalDateTime &time, const char *name, const char *reading) {
        Json basicInfo{{"customerName", name}};
        if (*reading)
            basicInfo["customerFurigana"] = reading;
        return SavedList::fromSaved(saved(id, time, basicInfo));
    };
    SavedAnswersModel model;
    model.setEntries({
        named(u"yamada"_s, kToday, "山田 太郎", "やまだ たろう"),
        SavedList::fromDraft(draft(u"0312345678"_s, u"basic_info"_s, kToday, Json{{"customerName", ""}})),
        named(u"sato-iku"_s, kToday, "さとう いく", "さとう"),
        named(u"sato-ai"_s, kYesterday, "さとう あい", "サトウ"),
        named(u"abe"_s, kYesterday, "アベ", ""),
        named(u"ito"_s, kYesterday, "いとう", "  "),
    });
    SavedAnswersFilter filter;
    filter.setSourceModel(&model);
    const auto keys = [&] {
        QStringList rows;
        for (int row = 0; row < filter.rowCount(); ++row)
            rows << model.entry(filter.mapToSource(filter.index(row, 0)).row()).key;
        return rows;
    };
    filter.sort(SavedAnswersModel::Name, Qt::AscendingOrder);
    // (Only kana are compared: where a kanji without a reading goes differs
    // between the platforms' collations.)
    const QStringList ascending{u"abe"_s, u"ito"_s, u"sato-ai"_s, u"sato-iku"_s, u"yamada"_s, u"0312345678"_s};
    // アベ and いとう go by their own letters. さとう and サトウ are equal as readings, so the names decide
    // and あい comes before いく, although the いく row is the newer one. The draft without a name comes
    // last.
    QCOMPARE(keys(), ascending);
    // The other way: from the rows without a name to あ.
    filter.sort(SavedAnswersModel::Name, Qt::DescendingOrder);
    // The whole order turns round, rows without a name included: they come first here and are not
    // held at the bottom. The two さとう rows in the middle are left unchecked.
    const QStringList descending = keys();
    QCOMPARE(descending.first(), u"0312345678"_s);
    QCOMPARE(descending.at(1), u"yamada"_s);
    QCOMPARE(descending.last(), u"abe"_s);
}

void TestSavedList::modelsKeepTheirContract()
{
    SavedAnswersModel model;
    SavedAnswersFilter filter;
    filter.setSourceModel(&model);
    // The testers are attached while the model is still empty, so they watch each change below,
    // from the first rows to the last reset. In this mode a broken model rule is reported as a
    // failed test.
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester filterTester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    filter.sort(SavedAnswersModel::Name, Qt::AscendingOrder);
    model.setEntries({yamada(), SavedList::fromDraft(draft(u"0312345678"_s, u"basic_info"_s, kYesterday,
                                                           Json{{"customerName", "佐藤"}}))});
    filter.setSearch(u"山田"_s);
    // The only draft is 佐藤, so with the search for 山田 this takes away the last visible row; the
    // next two calls put the rows back. Going to empty and back makes the filter announce both
    // removals and insertions.
    filter.setKind(SavedListEntry::Kind::Draft);
    filter.setKind(std::nullopt);
    filter.setSearch(QString());
    filter.sort(SavedAnswersModel::UpdatedAt, Qt::DescendingOrder);
    model.setEntries({});
    QCOMPARE(filter.rowCount(), 0);
}

void TestSavedList::explorerCommands_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("selectArguments");
    QTest::addColumn<QStringList>("folderArguments");
    // The switch and the path are two separate arguments. The folder command gets the path up to
    // its last separator, written with forward slashes.
    QTest::newRow("Windows path") << u"C:\\Users\\a\\plot.pdf"_s << QStringList{u"/select,"_s, u"C:\\Users\\a\\plot.pdf"_s}
                                  << QStringList{u"C:/Users/a"_s};
    // A path that looks like an option stays one argument.
    QTest::newRow("odd characters") << u"C:\\a & b\\\"x\" /c.pdf"_s
                                    << QStringList{u"/select,"_s, u"C:\\a & b\\\"x\" /c.pdf"_s}
                                    << QStringList{u"C:/a & b/\"x\" "_s};
    // Without a separator there is no folder to cut off, and the path itself is passed on.
    QTest::newRow("no folder") << u"plot.pdf"_s << QStringList{u"/select,"_s, u"plot.pdf"_s}
                               << QStringList{u"plot.pdf"_s};
}

void TestSavedList::explorerCommands()
{
    QFETCH(QString, path);
    QFETCH(QStringList, selectArguments);
    QFETCH(QStringList, folderArguments);
    QCOMPARE(FolderOpening::explorerContainingFolder(path),
             (FolderOpening::Command{u"explorer.exe"_s, selectArguments}));
    // In the row with odd characters the last separator is the slash before c.pdf, so the folder's
    // name ends in a space, and that space must be kept.
    QCOMPARE(FolderOpening::explorerFolderOnly(path), (FolderOpening::Command{u"explorer.exe"_s, folderArguments}));
}

// Runs with a core application only, so no display is needed. The include below it is required
// because the class with Q_OBJECT is defined in a .cpp and its generated code has to be compiled
// with it.
QTEST_GUILESS_MAIN(TestSavedList)
#include "tst_saved_list.moc"
