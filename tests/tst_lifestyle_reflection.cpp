/*
 * Checks how a LifestyleReflection is read from and written to JSON, filled in, turned into a
 * story and listed as rows. Most tests are table-driven: a data function builds rows of inputs and
 * expected values, and the test of the same name runs once per row. Fixtures are JSON text passed
 * through parse() or records built in place, and results are compared as dumped JSON or flattened
 * string lists so that a failure prints readable text. The story tests follow a stored text and
 * its source signature: a change to an answer after the signature was taken makes the story stale,
 * until it is kept, edited or regenerated.
 */
#include "models/lifestyle_reflection.h"
#include "utils/json.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

using Mutation = std::function<void(LifestyleReflection &)>;

// Makes the record and the callable known to Qt's meta-type system, through which QTest::addColumn
// stores values and QFETCH gets them back.
Q_DECLARE_METATYPE(LifestyleReflection)
Q_DECLARE_METATYPE(Mutation)

namespace {

Json parse(const QString &text)
{
    return JsonUtil::parse(JsonUtil::toStd(text), u"not JSON"_s);
}

// The result is compared as a whole string, so the order of members and the presence of empty ones
// count as much as their values.
QString dump(const LifestyleReflection &reflection)
{
    return JsonUtil::dumpText(reflection.toJson());
}

// Alternating keys and texts, so a failure shows what was suggested.
QStringList flatten(const LifestyleReflection::Suggestions &suggestions)
{
    QStringList flat;
    // The order of the list is kept, so comparisons of the flat list also check in which order the
    // suggestions come.
    for (const auto &[key, value] : suggestions)
        flat << key << value;
    return flat;
}

// Alternating labels and values.
QStringList flatten(const Rows &rows)
{
    QStringList flat;
    for (const Row &row : rows)
        flat << row.label << row.value;
    return flat;
}

// The written form of a default record. Members are written even when empty, so a comparison with
// this text shows that nothing was read. The literal suffix on the last piece applies to the whole
// concatenation of adjacent literals.
const QString kEmptyJson =
        uR"({"schemaVersion":1,"promptVersion":"20261026","opening":"","activity":"","companions":"",)"
        uR"("values":"","hobbies":[],"fromOpening":[],"skipped":[],"generatedStory":"","editedStory":"",)"
        uR"("hasEditedStory":false,"storySource":"","started":false,"step":0,"sessionId":"",)"
        uR"("editingHobbyId":"","hobbyStep":0})"_s;

const QString kNote = u"今、思い描いている暮らしです。実現が確定した設計ではありません。"_s;
// Built from kNote at start-up. Namespace-scope objects of one translation unit are initialised in
// the order of their definitions, so kNote has to stay above this line.
const QString kStaleNote = kNote + u" 回答が更新されています。文章を見直してください。"_s;

// Assigns the members directly instead of going through setOpening() and setAnswer(), so the
// record has no marks in fromOpening and no stored story.
LifestyleReflection withOpening(const QString &opening, const QString &activity = {},
                                const QString &companions = {})
{
    LifestyleReflection reflection;
    reflection.opening = opening;
    reflection.activity = activity;
    reflection.companions = companions;
    return reflection;
}

// Leaves the answers empty, so whatever a test finds in the result comes from the hobbies alone.
LifestyleReflection withHobbies(const QList<LifestyleHobby> &hobbies)
{
    LifestyleReflection reflection;
    reflection.hobbies = hobbies;
    return reflection;
}

} // namespace

// QTest runs the private slots in the order declared here. A slot whose name ends in _data fills
// the table for the slot without that ending, so the two must be renamed together. Each row starts
// from its own record; nothing is shared between tests but the constants above.
class TestLifestyleReflection final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Record and JSON
    void nonObjectReadsAsEmpty_data();
    void nonObjectReadsAsEmpty();
    void roundTripKeepsMemberOrder();
    void mistypedMemberTakesDefault_data();
    void mistypedMemberTakesDefault();
    void steps_data();
    void steps();
    void hobbiesReading();
    void editingHobbyId_data();
    void editingHobbyId();
    void stringSetsDropDuplicatesAndNonStrings();
    void setAnswer_data();
    void setAnswer();
    void hasAnswers_data();
    void hasAnswers();
    void hobbyLabel_data();
    void hobbyLabel();

    // Suggestions
    void suggestions_data();
    void suggestions();
    void acceptSuggestionsMarksOnlyAccepted();
    void setOpeningClearsInferredAnswers();

    // Story
    void generateStory_data();
    void generateStory();
    void storyDecisions();
    void staleness_data();
    void staleness();
    void sourceSignatureIsExact();
    void storedSignatureSurvivesRoundTrip();
    void rows_data();
    void rows();
};

// The list row wraps an object that does have an opening: a reader that looked inside the array
// would pick up "x" and fail.
void TestLifestyleReflection::nonObjectReadsAsEmpty_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("null") << u"null"_s;
    QTest::newRow("list") << uR"([{"opening":"x"}])"_s;
    QTest::newRow("text") << uR"("opening")"_s;
    QTest::newRow("number") << u"1"_s;
    QTest::newRow("empty object") << u"{}"_s;
}

// Equality checks the record itself, while the dump prints which member differs when something was
// read after all.
void TestLifestyleReflection::nonObjectReadsAsEmpty()
{
    QFETCH(QString, json);
    const auto reflection = LifestyleReflection::fromJson(parse(json));
    QVERIFY(reflection == LifestyleReflection());
    QCOMPARE(dump(reflection), kEmptyJson);
}

// Sets each member to something other than its default, so a member lost in writing or reading
// shows up. The two sets are given out of sorted order, "companions" before "activity" and "3"
// before "1", to prove that insertion order is kept.
void TestLifestyleReflection::roundTripKeepsMemberOrder()
{
    LifestyleReflection reflection;
    reflection.opening = u"家族と映画を見たい"_s;
    reflection.activity = u"映画を見たい"_s;
    reflection.companions = u"家族と"_s;
    reflection.values = u"ゆっくり"_s;
    reflection.hobbies = {LifestyleHobby(u"h-1"_s, u"お子さん"_s, u"ハナ"_s, u"サッカー"_s, u"庭で"_s, true)};
    reflection.fromOpening = {u"companions"_s, u"activity"_s};
    reflection.skipped = {u"3"_s, u"1"_s};
    reflection.generatedStory = u"G"_s;
    reflection.editedStory = u"E\n"_s;
    reflection.hasEditedStory = true;
    reflection.storySource = u"S"_s;
    reflection.started = true;
    reflection.step = 4;
    reflection.sessionId = u"sess"_s;
    reflection.editingHobbyId = u"h-1"_s;
    reflection.hobbyStep = 2;

    // In a raw literal the \n of editedStory stays a backslash and an n, which is the JSON escape
    // for the real line break assigned above.
    const QString expected =
            uR"({"schemaVersion":1,"promptVersion":"20261026","opening":"家族と映画を見たい",)"
            uR"("activity":"映画を見たい","companions":"家族と","values":"ゆっくり",)"
            uR"("hobbies":[{"id":"h-1","person":"お子さん","nickname":"ハナ","hobby":"サッカー",)"
            uR"("enjoyment":"庭で","byFamily":true}],"fromOpening":["companions","activity"],)"
            uR"("skipped":["3","1"],"generatedStory":"G","editedStory":"E\n","hasEditedStory":true,)"
            uR"("storySource":"S","started":true,"step":4,"sessionId":"sess","editingHobbyId":"h-1",)"
            uR"("hobbyStep":2})"_s;
    QCOMPARE(dump(reflection), expected);
    QVERIFY(LifestyleReflection::fromJson(parse(expected)) == reflection);

    // Member order and the version members play no part in reading.
    const QString shuffled =
            uR"({"hobbyStep":2,"editingHobbyId":"h-1","sessionId":"sess","step":4,"started":true,)"
            uR"("storySource":"S","hasEditedStory":true,"editedStory":"E\n","generatedStory":"G",)"
            uR"("skipped":["3","1"],"fromOpening":["companions","activity"],)"
            uR"("hobbies":[{"byFamily":true,"enjoyment":"庭で","hobby":"サッカー","nickname":"ハナ",)"
            uR"("person":"お子さん","id":"h-1"}],"values":"ゆっくり","companions":"家族と",)"
            uR"("activity":"映画を見たい","opening":"家族と映画を見たい","promptVersion":20261026,)"
            uR"("schemaVersion":"99","extra":[1,2]})"_s;
    // Writing puts the current version members back, 1 and "20261026", although the input had "99"
    // and a number there. The unknown member "extra" is not carried over.
    QCOMPARE(dump(LifestyleReflection::fromJson(parse(shuffled))), expected);
}

// Each row gives a single member the wrong JSON type. Nothing is converted: 1 and "true" do not
// count as true, and 123 does not become the text "123". The integer steps have a table of their
// own because they are also clamped.
void TestLifestyleReflection::mistypedMemberTakesDefault_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("opening number") << uR"({"opening":1})"_s;
    QTest::newRow("activity null") << uR"({"activity":null})"_s;
    QTest::newRow("companions boolean") << uR"({"companions":true})"_s;
    QTest::newRow("values list") << uR"({"values":["x"]})"_s;
    QTest::newRow("hobbies object") << uR"({"hobbies":{"id":"a","hobby":"b"}})"_s;
    QTest::newRow("hobbies text") << uR"({"hobbies":"釣り"})"_s;
    // Here the list itself has the right type, but none of its elements is an object, so they are
    // all skipped and no hobby remains.
    QTest::newRow("hobbies of scalars") << uR"({"hobbies":[1,"釣り",null,[]]})"_s;
    QTest::newRow("fromOpening text") << uR"({"fromOpening":"activity"})"_s;
    QTest::newRow("skipped object") << uR"({"skipped":{"1":"1"}})"_s;
    QTest::newRow("generatedStory number") << uR"({"generatedStory":5})"_s;
    QTest::newRow("editedStory boolean") << uR"({"editedStory":false})"_s;
    QTest::newRow("hasEditedStory text") << uR"({"hasEditedStory":"true"})"_s;
    QTest::newRow("hasEditedStory one") << uR"({"hasEditedStory":1})"_s;
    QTest::newRow("storySource list") << uR"({"storySource":[]})"_s;
    QTest::newRow("started one") << uR"({"started":1})"_s;
    QTest::newRow("sessionId number") << uR"({"sessionId":123})"_s;
    QTest::newRow("editingHobbyId number") << uR"({"editingHobbyId":7})"_s;
}

void TestLifestyleReflection::mistypedMemberTakesDefault()
{
    QFETCH(QString, json);
    QCOMPARE(dump(LifestyleReflection::fromJson(parse(json))), kEmptyJson);
}

// An integer is clamped to 0..5 for step and to 0..2 for hobbyStep, so 9 gives 5 and -3 gives 0. A
// value that is not an integer gives 0, with no rounding and no parsing of text.
void TestLifestyleReflection::steps_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("step in range") << u"step"_s << u"3"_s << 3;
    QTest::newRow("step top") << u"step"_s << u"5"_s << 5;
    QTest::newRow("step above") << u"step"_s << u"9"_s << 5;
    QTest::newRow("step below") << u"step"_s << u"-3"_s << 0;
    QTest::newRow("step text") << u"step"_s << u"\"3\""_s << 0;
    QTest::newRow("step fraction") << u"step"_s << u"2.5"_s << 0;
    // A number written with a fraction or an exponent counts as non-integer even when its value is
    // whole: 5.0 gives 0 here, not 5, and so does 1e0 in the next row.
    QTest::newRow("step float integral") << u"step"_s << u"5.0"_s << 0;
    QTest::newRow("step exponent") << u"step"_s << u"1e0"_s << 0;
    QTest::newRow("step boolean") << u"step"_s << u"true"_s << 0;
    QTest::newRow("step null") << u"step"_s << u"null"_s << 0;
    QTest::newRow("step list") << u"step"_s << u"[3]"_s << 0;
    // This is 2^64 - 1. Cast to a signed 64-bit integer it would become -1 and clamp to 0, so the
    // unsigned range has to be handled before the clamp.
    QTest::newRow("step beyond int64") << u"step"_s << u"18446744073709551615"_s << 5;
    // This is 2^32 + 3. Narrowed to 32 bits first it would become 3 and pass as in range, so the
    // clamp must come before the narrowing.
    QTest::newRow("step beyond int32") << u"step"_s << u"4294967299"_s << 5;
    QTest::newRow("step most negative") << u"step"_s << u"-9223372036854775808"_s << 0;
    QTest::newRow("hobbyStep above") << u"hobbyStep"_s << u"7"_s << 2;
    QTest::newRow("hobbyStep in range") << u"hobbyStep"_s << u"1"_s << 1;
    QTest::newRow("hobbyStep below") << u"hobbyStep"_s << u"-1"_s << 0;
    QTest::newRow("hobbyStep float") << u"hobbyStep"_s << u"1.0"_s << 0;
    QTest::newRow("hobbyStep text") << u"hobbyStep"_s << u"\"1\""_s << 0;
}

void TestLifestyleReflection::steps()
{
    QFETCH(QString, member);
    QFETCH(QString, value);
    QFETCH(int, expected);
    // The value goes in without quotes, which is why the text rows carry their own. The
    // two-argument arg() replaces both markers in one pass, so a value is not searched for markers
    // again.
    const auto reflection =
            LifestyleReflection::fromJson(parse(u"{\"%1\":%2}"_s.arg(member, value)));
    QCOMPARE(member == u"step"_s ? reflection.step : reflection.hobbyStep, expected);
    // The other counter must stay 0, which shows that the value and its limit were applied to the
    // right member.
    QCOMPARE(member == u"step"_s ? reflection.hobbyStep : reflection.step, 0);
}

// Elements that are not objects are skipped, but they still count for the index used in
// replacement ids. An id that is missing, empty or not text becomes "legacy-" plus the element's
// place in the array: the objects at places 1, 3 and 4 get legacy-1, legacy-3 and legacy-4. The
// last two objects keep their ids while their mistyped members take defaults.
void TestLifestyleReflection::hobbiesReading()
{
    const auto reflection = LifestyleReflection::fromJson(parse(
            uR"({"hobbies":[5,{"person":"お子さん","hobby":"サッカー"},"x",{"id":"","nickname":"ハナ"},)"
            uR"({"id":7,"enjoyment":"庭"},{"id":"h-1","byFamily":true,"hobby":1},)"
            uR"({"id":"h-2","byFamily":"true"}]})"_s));

    // The constructor takes id, person, nickname, hobby, enjoyment and byFamily. The first five
    // are all texts, so a swapped pair would still compile.
    const QList<LifestyleHobby> expected{
        LifestyleHobby(u"legacy-1"_s, u"お子さん"_s, {}, u"サッカー"_s, {}, false),
        LifestyleHobby(u"legacy-3"_s, {}, u"ハナ"_s, {}, {}, false),
        LifestyleHobby(u"legacy-4"_s, {}, {}, {}, u"庭"_s, false),
        LifestyleHobby(u"h-1"_s, {}, {}, {}, {}, true),
        LifestyleHobby(u"h-2"_s, {}, {}, {}, {}, false),
    };
    // A failed QCOMPARE leaves the function, so the loop below does not run past the end of a list
    // that is too short.
    QCOMPARE(reflection.hobbies.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The id is compared first because its failure prints both values, while the equality
        // check below can only name the entry.
        QCOMPARE(reflection.hobbies.at(i).id, expected.at(i).id);
        QVERIFY2(reflection.hobbies.at(i) == expected.at(i), qPrintable(expected.at(i).id));
    }
    QCOMPARE(JsonUtil::dumpText(reflection.hobbies.at(0).toJson()),
             uR"({"id":"legacy-1","person":"お子さん","nickname":"","hobby":"サッカー","enjoyment":"","byFamily":false})"_s);

    // A hobby read on its own, from a non-object, still gets an addressable id.
    QCOMPARE(LifestyleHobby::fromJson(parse(u"[]"_s), 2),
             LifestyleHobby(u"legacy-2"_s, {}, {}, {}, {}, false));
}

// The id being edited is kept only when an entry that was read carries it. The hobbies column is
// raw JSON that is placed in the document unquoted.
void TestLifestyleReflection::editingHobbyId_data()
{
    QTest::addColumn<QString>("hobbies");
    QTest::addColumn<QString>("editingHobbyId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("names an entry") << uR"([{"id":"a"},{"id":"b"}])"_s << u"b"_s << u"b"_s;
    // The number at place 0 is skipped and the object at place 1 gets the id legacy-1, so a
    // replacement id can be referred to like a stored one.
    QTest::newRow("names a legacy entry") << uR"([1,{}])"_s << u"legacy-1"_s << u"legacy-1"_s;
    QTest::newRow("dangling") << uR"([{"id":"a"}])"_s << u"gone"_s << QString();
    // Place 0 holds a number and yields no entry, so no hobby has the id legacy-0 and the
    // reference is cleared.
    QTest::newRow("index of a skipped element") << uR"([1,{}])"_s << u"legacy-0"_s << QString();
    QTest::newRow("no hobbies") << uR"([])"_s << u"a"_s << QString();
    QTest::newRow("hobbies unreadable") << uR"("a")"_s << u"a"_s << QString();
}

void TestLifestyleReflection::editingHobbyId()
{
    QFETCH(QString, hobbies);
    QFETCH(QString, editingHobbyId);
    QFETCH(QString, expected);
    // The id can only be checked once the hobbies are read and their replacement ids given,
    // whatever the order of members in the document.
    const auto reflection = LifestyleReflection::fromJson(
            parse(u"{\"hobbies\":%1,\"editingHobbyId\":\"%2\",\"hobbyStep\":2}"_s.arg(hobbies, editingHobbyId)));
    QCOMPARE(reflection.editingHobbyId, expected);
    // The sub-step is kept as read even when its entry is gone.
    QCOMPARE(reflection.hobbyStep, 2);
}

// A repeated text keeps the place of its first occurrence. Elements of other types are dropped,
// not converted: the number 2 does not become "2", and the nested ["4"] adds nothing.
void TestLifestyleReflection::stringSetsDropDuplicatesAndNonStrings()
{
    const auto reflection = LifestyleReflection::fromJson(parse(
            uR"({"skipped":["1","1",2,"3",null,"1",["4"]],"fromOpening":["values","activity","values",true]})"_s));
    // The extra parentheses are needed because the preprocessor would take the comma inside the
    // braces as a separator of macro arguments.
    QCOMPARE(reflection.skipped.items(), (QStringList{u"1"_s, u"3"_s}));
    QCOMPARE(reflection.fromOpening.items(), (QStringList{u"values"_s, u"activity"_s}));
    QVERIFY(dump(reflection).contains(uR"("fromOpening":["values","activity"],"skipped":["1","3"])"_s));
}

void TestLifestyleReflection::setAnswer_data()
{
    // Starting from opening "O", values "V" and fromOpening {"values"},
    // setAnswer(key, "X", inferred).
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("inferred");
    QTest::addColumn<QStringList>("fields"); // opening, activity, companions, values
    QTest::addColumn<QStringList>("fromOpening");
    QTest::newRow("activity")
            << u"activity"_s << false << QStringList{u"O"_s, u"X"_s, {}, u"V"_s} << QStringList{u"values"_s};
    QTest::newRow("companions inferred")
            << u"companions"_s << true << QStringList{u"O"_s, {}, u"X"_s, u"V"_s}
            << QStringList{u"values"_s, u"companions"_s};
    // Passing inferred as false adds no mark but does not remove one either, so an answer once
    // marked as coming from the opening stays marked after being retyped.
    QTest::newRow("values by hand keeps its mark")
            << u"values"_s << false << QStringList{u"O"_s, {}, {}, u"X"_s} << QStringList{u"values"_s};
    // The key is marked although it names no answer and no member changes. The mark depends on the
    // inferred flag alone, not on whether the key was recognised.
    QTest::newRow("opening is no answer key")
            << u"opening"_s << true << QStringList{u"O"_s, {}, {}, u"V"_s}
            << QStringList{u"values"_s, u"opening"_s};
    QTest::newRow("unknown key")
            << u"hobby"_s << false << QStringList{u"O"_s, {}, {}, u"V"_s} << QStringList{u"values"_s};
    // "Activity" does not match "activity", so nothing is assigned, yet the key is marked exactly
    // as given.
    QTest::newRow("keys are case-sensitive")
            << u"Activity"_s << true << QStringList{u"O"_s, {}, {}, u"V"_s}
            << QStringList{u"values"_s, u"Activity"_s};
}

void TestLifestyleReflection::setAnswer()
{
    QFETCH(QString, key);
    QFETCH(bool, inferred);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, fromOpening);

    LifestyleReflection reflection;
    reflection.opening = u"O"_s;
    reflection.values = u"V"_s;
    // An existing mark is needed to see that setAnswer() leaves it in place and appends new ones
    // after it.
    reflection.fromOpening = {u"values"_s};
    reflection.setAnswer(key, u"X"_s, inferred);

    QCOMPARE((QStringList{reflection.opening, reflection.activity, reflection.companions, reflection.values}),
             fields);
    QCOMPARE(reflection.fromOpening.items(), fromOpening);
    // answer() recognises the same three keys as setAnswer() and gives an empty text for others,
    // including "opening", which does have a value in this record.
    const bool answerKey = key == u"activity"_s || key == u"companions"_s || key == u"values"_s;
    QCOMPARE(reflection.answer(key), answerKey ? u"X"_s : QString());
}

// hasAnswers() looks at the four texts and at the hobbies; hasContent() is also true when
// hasEditedStory is set. Blank means empty after trimming, and the ideographic space U+3000 counts
// as white space.
void TestLifestyleReflection::hasAnswers_data()
{
    QTest::addColumn<LifestyleReflection>("reflection");
    QTest::addColumn<bool>("hasAnswers");
    QTest::addColumn<bool>("hasContent");

    QTest::newRow("empty") << LifestyleReflection() << false << false;

    LifestyleReflection blank;
    blank.opening = u" \u3000\n"_s;
    blank.activity = u"\t"_s;
    blank.companions = u"\u3000"_s;
    blank.values = u"\r\n"_s;
    QTest::newRow("blank answers") << blank << false << false;

    LifestyleReflection values;
    values.values = u"\u3000静けさ "_s;
    QTest::newRow("values") << values << true << true;

    QTest::newRow("opening") << withOpening(u"x"_s) << true << true;
    // Who a hobby belongs to and who wrote it down do not make it answered; that takes a non-blank
    // hobby or enjoyment.
    QTest::newRow("hobby with a person only")
            << withHobbies({LifestyleHobby(u"a"_s, u"お子さん"_s, u"ハナ"_s, u"\u3000"_s, u" "_s, true)})
            << false << false;
    QTest::newRow("hobby with enjoyment")
            << withHobbies({LifestyleHobby(u"a"_s, {}, {}, {}, u"庭"_s, false)}) << true << true;

    // The flag decides, not the text: an edit counts as content even when the edited story is
    // empty.
    LifestyleReflection edited;
    edited.hasEditedStory = true;
    QTest::newRow("edited story only") << edited << false << true;

    // The reverse case: an edited text without its flag is no content, and neither are a generated
    // story, marks or progress.
    LifestyleReflection bookkeeping;
    bookkeeping.generatedStory = u"物語"_s;
    bookkeeping.editedStory = u"文章"_s;
    bookkeeping.fromOpening = {u"activity"_s};
    bookkeeping.skipped = {u"1"_s};
    bookkeeping.started = true;
    bookkeeping.step = 3;
    QTest::newRow("bookkeeping only") << bookkeeping << false << false;
}

void TestLifestyleReflection::hasAnswers()
{
    QFETCH(LifestyleReflection, reflection);
    QFETCH(bool, hasAnswers);
    QFETCH(bool, hasContent);
    QCOMPARE(reflection.hasAnswers(), hasAnswers);
    QCOMPARE(reflection.hasContent(), hasContent);
}

// The label is the first of nickname and person that is not blank, trimmed, and otherwise a fixed
// word. It is never empty, so the story and rows can use it as a subject.
void TestLifestyleReflection::hobbyLabel_data()
{
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("label");
    QTest::newRow("nickname") << u" ハナ\u3000"_s << u"お子さん"_s << u"ハナ"_s;
    QTest::newRow("blank nickname") << u"\u3000"_s << u" お子さん\n"_s << u"お子さん"_s;
    QTest::newRow("nothing") << QString() << QString() << u"ご家族"_s;
    QTest::newRow("all blank") << u" "_s << u"\n"_s << u"ご家族"_s;
}

void TestLifestyleReflection::hobbyLabel()
{
    QFETCH(QString, nickname);
    QFETCH(QString, person);
    QFETCH(QString, label);
    // The constructor takes person before nickname, the opposite of the column order, while the
    // label prefers the nickname.
    QCOMPARE(LifestyleHobby(u"a"_s, person, nickname, {}, {}, false).label(), label);
}

// suggestions() trims the opening, gives nothing if it is longer than 100 UTF-16 units or sounds
// negative, doubtful or like a question, and otherwise looks for an activity and for companions.
// An answer that is not empty is not suggested again.
void TestLifestyleReflection::suggestions_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("companions");
    QTest::addColumn<QStringList>("expected");

    // The activity comes first although the companions stand earlier in the opening, so the order
    // is fixed and does not follow the text.
    const QStringList both{u"activity"_s, u"映画を見たい"_s, u"companions"_s, u"家族と"_s};
    QTest::newRow("both") << u"家族と映画を見たい"_s << QString() << QString() << both;
    QTest::newRow("trimmed first") << u"\u3000家族と映画を見たい\n"_s << QString() << QString() << both;
    QTest::newRow("negative and doubt") << u"映画は見ないかも"_s << QString() << QString() << QStringList();
    QTest::newRow("hesitation") << u"映画を見たいけど迷う"_s << QString() << QString() << QStringList();
    QTest::newRow("では") << u"家族では映画を見たい"_s << QString() << QString() << QStringList();
    QTest::newRow("full-width question") << u"家族と映画を見たい？"_s << QString() << QString() << QStringList();
    QTest::newRow("ascii question") << u"家族と映画を見たい?"_s << QString() << QString() << QStringList();
    QTest::newRow("empty") << QString() << QString() << QString() << QStringList();
    QTest::newRow("blank") << u" \u3000\n"_s << QString() << QString() << QStringList();
    QTest::newRow("no match") << u"大切にしたいのは静けさ"_s << QString() << QString() << QStringList();
    // A half of a surrogate pair left by a cut text: the rest is still read.
    QTest::newRow("lone surrogate") << u"家族と映画を見たい"_s + QChar(0xD842) << QString() << QString() << both;

    const QStringList companionsOnly{u"companions"_s, u"家族と"_s};
    // Three characters and 97 fillers make exactly 100 UTF-16 units, the longest opening still
    // read. The fillers match no activity, so companions are all that is found.
    const QString hundred = u"家族と"_s + QString(97, u'あ');
    QTest::newRow("100 code units") << hundred << QString() << QString() << companionsOnly;
    QTest::newRow("101 code units") << hundred + u"あ"_s << QString() << QString() << QStringList();
    // The raw text has 104 units, two spaces before and two white-space characters after the 100.
    // Trimming therefore has to come before the length check.
    QTest::newRow("100 after trimming")
            << u"  "_s + hundred + u"\u3000\n"_s << QString() << QString() << companionsOnly;
    // Counted in UTF-16 units: an emoji counts twice.
    QTest::newRow("100 units with emoji")
            << u"家族と"_s + u"😀"_s.repeated(48) + u"あ"_s << QString() << QString() << companionsOnly;
    // 3 + 49 * 2 = 101 units, one too many. Counted in code points the text would have 52 and
    // would pass.
    QTest::newRow("52 code points, 101 units")
            << u"家族と"_s + u"😀"_s.repeated(49) << QString() << QString() << QStringList();

    // The check is for an empty answer, not a blank one: a single space holds back the suggestion,
    // although hasAnswers() would not count it.
    QTest::newRow("activity of one space blocks")
            << u"家族と映画を見たい"_s << u" "_s << QString() << companionsOnly;
    QTest::newRow("companions answered")
            << u"家族と映画を見たい"_s << QString() << u"友人と"_s
            << QStringList{u"activity"_s, u"映画を見たい"_s};
    // Both parts of the sentence hold a match for each key. The one that stands first in the text
    // is taken, giving 読書 at the start and not 映画鑑賞 further on.
    QTest::newRow("leftmost match wins over earlier alternative")
            << u"一人で読書、家族と映画鑑賞"_s << QString() << QString()
            << QStringList{u"activity"_s, u"読書"_s, u"companions"_s, u"一人で"_s};
    // The suggestion is the matched text as written: without を in the opening, none is put in.
    QTest::newRow("optional particle") << u"夫婦で映画観る"_s << QString() << QString()
                                       << QStringList{u"activity"_s, u"映画観る"_s, u"companions"_s, u"夫婦で"_s};
    QTest::newRow("activity only") << u"休日に本を読みたい"_s << QString() << QString()
                                   << QStringList{u"activity"_s, u"本を読みたい"_s};
}

void TestLifestyleReflection::suggestions()
{
    QFETCH(QString, opening);
    QFETCH(QString, activity);
    QFETCH(QString, companions);
    QFETCH(QStringList, expected);
    QCOMPARE(flatten(withOpening(opening, activity, companions).suggestions()), expected);
}

// The activity holds a space, so suggestions() leaves it out. acceptSuggestions() then writes and
// marks just what it was given, and the space survives.
void TestLifestyleReflection::acceptSuggestionsMarksOnlyAccepted()
{
    auto reflection = withOpening(u"家族と映画を見たい"_s, u" "_s);
    reflection.acceptSuggestions(reflection.suggestions());
    QCOMPARE(reflection.activity, u" "_s);
    QCOMPARE(reflection.companions, u"家族と"_s);
    QCOMPARE(reflection.fromOpening.items(), QStringList{u"companions"_s});

    // Marks follow the order of the given list.
    LifestyleReflection other;
    // The list need not come from suggestions(): "values", which no row of the suggestions table
    // yields, is stored and marked as well.
    other.acceptSuggestions({{u"values"_s, u"静けさ"_s}, {u"activity"_s, u"読書"_s}});
    QCOMPARE(other.fromOpening.items(), (QStringList{u"values"_s, u"activity"_s}));
    QCOMPARE(other.values, u"静けさ"_s);
    QCOMPARE(other.activity, u"読書"_s);
}

// Setting a different opening clears the answers marked as inferred from the old one and then
// drops all marks. Setting the same text again does nothing, so accepted answers are not lost when
// a form is saved unchanged.
void TestLifestyleReflection::setOpeningClearsInferredAnswers()
{
    LifestyleReflection reflection;
    reflection.setOpening(u"家族と映画を見たい"_s);
    reflection.acceptSuggestions(reflection.suggestions());
    // Assigned directly and so without a mark, which is why it must outlive the change of opening
    // below.
    reflection.values = u"ゆとり"_s;

    reflection.setOpening(u"家族と映画を見たい"_s);
    QCOMPARE(reflection.activity, u"映画を見たい"_s);
    QCOMPARE(reflection.companions, u"家族と"_s);
    QCOMPARE(reflection.fromOpening.items(), (QStringList{u"activity"_s, u"companions"_s}));

    // Even a trailing space is a different opening.
    reflection.setOpening(u"家族と映画を見たい "_s);
    QCOMPARE(reflection.opening, u"家族と映画を見たい "_s);
    QCOMPARE(reflection.activity, QString());
    QCOMPARE(reflection.companions, QString());
    QCOMPARE(reflection.values, u"ゆとり"_s);
    QVERIFY(reflection.fromOpening.isEmpty());

    // Only the marked answers go; marks of non-answer keys do no harm.
    reflection.activity = u"読書"_s;
    reflection.companions = u"友人と"_s;
    // Leaves activity unmarked and marks companions, so one answer must stay and the other must
    // go. If the mark on "opening" were acted on after the assignment, the new text would be lost.
    reflection.fromOpening = {u"companions"_s, u"opening"_s, u"other"_s};
    reflection.setOpening(u"一人で"_s);
    QCOMPARE(reflection.opening, u"一人で"_s);
    QCOMPARE(reflection.activity, u"読書"_s);
    QCOMPARE(reflection.companions, QString());
    QVERIFY(reflection.fromOpening.isEmpty());
}

// The story is one paragraph per answer, joined by blank lines, with the texts trimmed and quoted.
// Activity and companions are left out when marked as inferred, since the opening already tells
// them. An answer equal to the opening after trimming is left out too.
void TestLifestyleReflection::generateStory_data()
{
    QTest::addColumn<LifestyleReflection>("reflection");
    QTest::addColumn<QString>("story");

    QTest::newRow("empty") << LifestyleReflection() << QString();

    // generateStory() works from the answers alone: the edited text is ignored, and a blank
    // opening is no answer, so the result is empty.
    LifestyleReflection edited;
    edited.hasEditedStory = true;
    edited.editedStory = u"文章"_s;
    edited.opening = u"\u3000"_s;
    QTest::newRow("no answers") << edited << QString();

    auto accepted = withOpening(u"家族と映画を見たい"_s);
    accepted.acceptSuggestions(accepted.suggestions());
    const QString openingOnly = u"思い描いているのは、「家族と映画を見たい」。"_s;
    QTest::newRow("accepted suggestions are not repeated") << accepted << openingOnly;

    // setAnswer() keeps the mark, so the retyped activity is still left out of the story although
    // its text no longer occurs in the opening.
    auto handEdited = accepted;
    handEdited.setAnswer(u"activity"_s, u"映画とポップコーン"_s);
    QTest::newRow("marked answer stays omitted") << handEdited << openingOnly;

    LifestyleReflection all;
    all.opening = u" 週末の朝 "_s;
    all.activity = u"\u3000パン作り\n"_s;
    all.companions = u"家族と"_s;
    all.values = u"ゆとり"_s;
    QTest::newRow("all answers, trimmed")
            << all
            << u"思い描いているのは、「週末の朝」。\n\n楽しみたいことは、「パン作り」。\n\n"
               u"一緒に過ごす相手・過ごし方は、「家族と」。\n\nその時間で大切にしたいのは、「ゆとり」。"_s;

    LifestyleReflection repeated;
    repeated.opening = u"読書"_s;
    repeated.activity = u" 読書 "_s;
    repeated.companions = u"読書"_s;
    repeated.values = u"読書\n"_s;
    QTest::newRow("answers repeating the opening")
            << repeated << u"思い描いているのは、「読書」。"_s;

    // A mark does not silence values as it does activity and companions; only repeating the
    // opening does.
    LifestyleReflection inferredValues;
    inferredValues.setAnswer(u"values"_s, u"静けさ"_s, true);
    QTest::newRow("values told even when marked")
            << inferredValues << u"その時間で大切にしたいのは、「静けさ」。"_s;

    // A hobby gives up to two paragraphs, one for the hobby and one for the enjoyment. The remark
    // that the family wrote it goes with the hobby paragraph alone, so the third entry has none
    // although byFamily is true. The second entry is blank and is skipped.
    QTest::newRow("hobbies")
            << withHobbies({
                       LifestyleHobby(u"a"_s, u"お子さん"_s, {}, u" サッカー "_s, u"庭でボール遊び"_s, true),
                       LifestyleHobby(u"b"_s, u"配偶者・パートナー"_s, {}, {}, u" "_s, false),
                       LifestyleHobby(u"c"_s, {}, {}, {}, u"ピアノ\n"_s, true),
               })
            << u"お子さん（ご家族による記入）の好きなことは、「サッカー」。\n\n"
               u"お子さんが新しい住まいで楽しみたいのは、「庭でボール遊び」。\n\n"
               u"ご家族が新しい住まいで楽しみたいのは、「ピアノ」。"_s;
}

void TestLifestyleReflection::generateStory()
{
    QFETCH(LifestyleReflection, reflection);
    QFETCH(QString, story);
    // The copy shows that composing changes nothing in the record; storing the result is left to
    // ensureStory() and regenerateStory().
    const LifestyleReflection before = reflection;
    QCOMPARE(reflection.generateStory(), story);
    QVERIFY(reflection == before);
}

// Walks one record through the states of its story, so the order of the steps matters: each starts
// from the text and signature the previous one left.
void TestLifestyleReflection::storyDecisions()
{
    auto reflection = withOpening(u"家族と映画を見たい"_s);

    // No decision: composed on every read, never stale.
    QCOMPARE(reflection.story(), reflection.generateStory());
    reflection.activity = u"読書"_s;
    QVERIFY(reflection.story().endsWith(u"「読書」。"_s));
    QVERIFY(!reflection.isStale());

    // Stores the composed text together with the signature of the answers it was made from. From
    // here on story() returns the stored text, and changes to the answers show as staleness.
    reflection.ensureStory();
    const QString generated = reflection.generateStory();
    QCOMPARE(reflection.generatedStory, generated);
    QCOMPARE(reflection.storySource, reflection.sourceSignature());
    QVERIFY(!reflection.isStale());

    // The signature holds the raw opening, so one space makes the story stale, even though the
    // composed text is trimmed and would come out the same.
    reflection.opening += u" "_s;
    QVERIFY(reflection.isStale());
    QCOMPARE(reflection.story(), generated);
    // Takes a new signature and leaves the text as it is: the story is accepted for the changed
    // answers.
    reflection.keepStory();
    QVERIFY(!reflection.isStale());
    QCOMPARE(reflection.generatedStory, generated);

    // Stores the text as typed, with its spaces and line break, sets the flag and takes a new
    // signature, so an edit also settles staleness.
    reflection.editStory(u"  自分の言葉\n"_s);
    QCOMPARE(reflection.story(), u"  自分の言葉\n"_s);
    QVERIFY(reflection.hasEditedStory);
    QVERIFY(!reflection.isStale());

    reflection.companions = u"友人と"_s;
    QVERIFY(reflection.isStale());
    reflection.ensureStory(); // a decision exists, so nothing changes
    QVERIFY(reflection.isStale());
    QCOMPARE(reflection.story(), u"  自分の言葉\n"_s);

    // Drops the edit along with its flag, composes from the current answers and takes their
    // signature. This is the step that loses the user's own text.
    reflection.regenerateStory();
    QVERIFY(!reflection.hasEditedStory);
    QCOMPARE(reflection.editedStory, QString());
    QCOMPARE(reflection.story(), reflection.generateStory());
    QVERIFY(reflection.story().contains(u"「友人と」"_s));
    QVERIFY(!reflection.isStale());

    // An empty generated story falls back to composing afresh.
    LifestyleReflection empty;
    empty.regenerateStory();
    QCOMPARE(empty.generatedStory, QString());
    // The signature of an empty record is still a JSON object, so storySource is filled even when
    // there is no story to store. That is why the later change to values can be noticed.
    QVERIFY(!empty.storySource.isEmpty());
    empty.values = u"静けさ"_s;
    QCOMPARE(empty.story(), u"その時間で大切にしたいのは、「静けさ」。"_s);
    QVERIFY(empty.isStale());
}

// Each mutation is applied after the signature was taken. Stale is expected when it changes one of
// the four texts or an answered hobby, as those are what the signature covers.
void TestLifestyleReflection::staleness_data()
{
    QTest::addColumn<Mutation>("mutation");
    QTest::addColumn<bool>("stale");

    // The lambda is wrapped explicitly because the stream operator takes the type of its argument,
    // and that has to be the type of the column.
    QTest::newRow("opening, one space") << Mutation([](auto &r) { r.opening += u" "_s; }) << true;
    QTest::newRow("activity") << Mutation([](auto &r) { r.activity = u"読書"_s; }) << true;
    QTest::newRow("companions") << Mutation([](auto &r) { r.companions.clear(); }) << true;
    QTest::newRow("values") << Mutation([](auto &r) { r.values = u"ゆとり\u3000"_s; }) << true;
    QTest::newRow("answered hobby nickname")
            << Mutation([](auto &r) { r.hobbies[0].nickname = u"ハナ"_s; }) << true;
    QTest::newRow("answered hobby byFamily")
            << Mutation([](auto &r) { r.hobbies[0].byFamily = true; }) << true;
    // The id is part of the signature, so it counts as a change even though the story does not
    // show it.
    QTest::newRow("answered hobby id") << Mutation([](auto &r) { r.hobbies[0].id = u"z"_s; }) << true;
    QTest::newRow("hobby gains an answer")
            << Mutation([](auto &r) { r.hobbies[1].hobby = u"釣り"_s; }) << true;
    // A blank hobby with no enjoyment is unanswered and falls out of the signature as a whole, the
    // same as if the entry had been removed.
    QTest::newRow("hobby loses its answer")
            << Mutation([](auto &r) { r.hobbies[0].hobby = u" "_s; }) << true;
    QTest::newRow("answered hobby added")
            << Mutation([](auto &r) { r.hobbies.append(LifestyleHobby(u"c"_s, {}, {}, u"歌"_s, {}, false)); })
            << true;
    QTest::newRow("unanswered hobby person")
            << Mutation([](auto &r) { r.hobbies[1].person = u"その他"_s; }) << false;
    // The second hobby has nothing but a space as enjoyment, so it was never in the signature and
    // removing it changes nothing.
    QTest::newRow("unanswered hobby removed") << Mutation([](auto &r) { r.hobbies.removeAt(1); }) << false;
    QTest::newRow("bookkeeping") << Mutation([](auto &r) {
        r.skipped.insert(u"2"_s);
        r.fromOpening.insert(u"activity"_s);
        r.step = 5;
        r.hobbyStep = 1;
        r.started = true;
        r.sessionId = u"s"_s;
        r.editingHobbyId = u"a"_s;
    }) << false;
    // The texts themselves are not part of the signature; otherwise storing a story would make it
    // stale at once.
    QTest::newRow("story texts") << Mutation([](auto &r) {
        r.generatedStory = u"別の文章"_s;
        r.editedStory = u"編集"_s;
    }) << false;
}

void TestLifestyleReflection::staleness()
{
    QFETCH(Mutation, mutation);
    QFETCH(bool, stale);

    LifestyleReflection reflection;
    reflection.opening = u"家族と映画を見たい"_s;
    reflection.companions = u"家族と"_s;
    // The mutations address these entries by position: 0 is answered, 1 is not. Reordering them
    // would turn the expectations around.
    reflection.hobbies = {LifestyleHobby(u"a"_s, u"お子さん"_s, {}, u"サッカー"_s, {}, false),
                          LifestyleHobby(u"b"_s, u"ご本人"_s, {}, {}, u" "_s, false)};
    // Takes the signature the mutation is measured against. Without it there would be no decision,
    // and isStale() would stay false in each row.
    reflection.keepStory();
    QVERIFY(!reflection.isStale());

    mutation(reflection);
    QCOMPARE(reflection.isStale(), stale);
}

// The signature is compared as text with one stored earlier, so its member order, escaping and
// spacing are fixed down to the character. Any change to them would make stored stories look stale
// with no answer changed.
void TestLifestyleReflection::sourceSignatureIsExact()
{
    LifestyleReflection reflection;
    // Holds the characters on which JSON writers differ. Quote, backslash and control characters
    // below U+0020 are escaped, with the short form where one exists. The slash, U+007F, U+2028
    // and text beyond ASCII are written as they are.
    reflection.opening = u"a\"b\\c/d\u0001\b\t\n\f\r\u001f\u007f日本\u3000😀\u2028"_s;
    reflection.activity = u" 読書 "_s;
    reflection.values = u"</script>"_s;
    // The first hobby is blank and has to be missing from the signature; the second is answered
    // and is written with all its members.
    reflection.hobbies = {LifestyleHobby(u"a"_s, u"ご本人"_s, u"ハナ"_s, u" "_s, {}, false),
                          LifestyleHobby(u"b"_s, u"お子さん"_s, {}, u"サッカー"_s, {}, true)};
    reflection.generatedStory = u"not part of it"_s;

    const QString expected =
            uR"({"opening":"a\"b\\c/d\u0001\b\t\n\f\r\u001f)"_s + QChar(0x7f)
            + uR"(日本　😀)"_s + QChar(0x2028)
            + uR"(","activity":" 読書 ","companions":"","values":"</script>",)"
              uR"("hobbies":[{"id":"b","person":"お子さん","nickname":"","hobby":"サッカー","enjoyment":"","byFamily":true}]})"_s;
    QCOMPARE(reflection.sourceSignature(), expected);
    QCOMPARE(reflection.sourceSignature().toUtf8(), expected.toUtf8());

    QCOMPARE(LifestyleReflection().sourceSignature(),
             uR"({"opening":"","activity":"","companions":"","values":"","hobbies":[]})"_s);
}

// The signature is JSON text stored inside a JSON string, so its quotes and backslashes are
// escaped a second time. It has to come back unchanged, or a reloaded story would be stale at
// once.
void TestLifestyleReflection::storedSignatureSurvivesRoundTrip()
{
    LifestyleReflection reflection;
    // Mixes a typed backslash and n with a real tab, quotes and an emoji, so both levels of
    // escaping and the surrogate pair are exercised.
    reflection.opening = u"「家族」と\"映画\"\\n\t😀"_s;
    reflection.hobbies = {LifestyleHobby(u"a"_s, {}, {}, u"歌\n"_s, {}, false)};
    reflection.editStory(u"私の文章"_s);

    // Goes through UTF-8 bytes, as a stored document would, instead of handing the Json value
    // straight back.
    const QByteArray stored = QByteArray::fromStdString(JsonUtil::dump(reflection.toJson()));
    const auto restored =
            LifestyleReflection::fromJson(JsonUtil::parse(stored.toStdString(), u"not JSON"_s));
    QCOMPARE(restored.storySource, reflection.storySource);
    QVERIFY(!restored.isStale());
    QCOMPARE(restored.story(), u"私の文章"_s);
}

// The rows come in a fixed order: the story, a note, a remark if the story was edited, the
// answers, then the hobbies. Without content there are no rows at all.
void TestLifestyleReflection::rows_data()
{
    QTest::addColumn<LifestyleReflection>("reflection");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("empty") << LifestyleReflection() << QStringList();

    // hasContent() is false here, so a stored story and a started session alone produce nothing.
    LifestyleReflection bookkeeping;
    bookkeeping.generatedStory = u"物語"_s;
    bookkeeping.storySource = u"x"_s;
    bookkeeping.started = true;
    QTest::newRow("no answers, no edit") << bookkeeping << QStringList();

    LifestyleReflection editedOnly;
    editedOnly.editStory(u"私の文章"_s);
    QTest::newRow("edited only")
            << editedOnly
            << QStringList{u"新しい家での一日"_s, u"私の文章"_s,
                           u"暮らしの振り返りについて"_s, kNote,
                           u"振り返りの編集"_s, u"ご本人が編集した文章"_s};

    // A blank edit is replaced by a placeholder in the story row, but the remark about the edit
    // stays because it follows the flag.
    LifestyleReflection editedBlank;
    editedBlank.editStory(u" \n"_s);
    QTest::newRow("edited blank")
            << editedBlank
            << QStringList{u"新しい家での一日"_s, u"楽しみな暮らしは、あとから追加できます。"_s,
                           u"暮らしの振り返りについて"_s, kNote,
                           u"振り返りの編集"_s, u"ご本人が編集した文章"_s};

    // The generated story is blank but not empty, so story() returns it instead of composing
    // afresh, and the placeholder is shown although there is an answer to tell.
    LifestyleReflection blankGenerated = withOpening(u"x"_s);
    blankGenerated.generatedStory = u"\u3000\n"_s;
    QTest::newRow("blank generated story")
            << blankGenerated
            << QStringList{u"新しい家での一日"_s, u"楽しみな暮らしは、あとから追加できます。"_s,
                           u"暮らしの振り返りについて"_s, kNote,
                           u"楽しみな時間（回答原文）"_s, u"x"_s};

    // The story row quotes trimmed texts while the answer rows show them exactly as entered. The
    // blank activity appears in neither.
    LifestyleReflection answers;
    answers.opening = u" 家族と映画を見たい\n"_s;
    answers.activity = u"\u3000"_s;
    answers.companions = u" 家族と"_s;
    answers.values = u"ゆとり "_s;
    QTest::newRow("answers untrimmed, blank skipped")
            << answers
            << QStringList{u"新しい家での一日"_s,
                           u"思い描いているのは、「家族と映画を見たい」。\n\n"
                           u"一緒に過ごす相手・過ごし方は、「家族と」。\n\n"
                           u"その時間で大切にしたいのは、「ゆとり」。"_s,
                           u"暮らしの振り返りについて"_s, kNote,
                           u"楽しみな時間（回答原文）"_s, u" 家族と映画を見たい\n"_s,
                           u"誰と過ごすか"_s, u" 家族と"_s,
                           u"その時間で大切にしたいこと"_s, u"ゆとり "_s};

    // The story row keeps the text composed from the old activity while the answer row already
    // shows the new one. The longer note tells the reader why they differ.
    LifestyleReflection stale = withOpening(u"読書"_s, u"本を読む"_s);
    stale.regenerateStory();
    stale.activity = u"映画"_s;
    QTest::newRow("stale")
            << stale
            << QStringList{u"新しい家での一日"_s, u"思い描いているのは、「読書」。\n\n楽しみたいことは、「本を読む」。"_s,
                           u"暮らしの振り返りについて"_s, kStaleNote,
                           u"楽しみな時間（回答原文）"_s, u"読書"_s,
                           u"楽しみたいこと"_s, u"映画"_s};

    // The number in a hobby's label is its place in the whole list, counted from 1, so the blank
    // first entry leaves 2 and 3 for the others. The hobby and its enjoyment share one value on
    // separate lines; with no hobby, the enjoyment line stands alone. The label is trimmed, the
    // texts are not.
    QTest::newRow("hobbies numbered in the whole list")
            << withHobbies({
                       LifestyleHobby(u"a"_s, u"ご本人"_s, {}, u" "_s, {}, false),
                       LifestyleHobby(u"b"_s, u"お子さん"_s, u" ハナ"_s, u" サッカー"_s, u"庭で "_s, true),
                       LifestyleHobby(u"c"_s, {}, {}, {}, u" ピアノ"_s, false),
               })
            << QStringList{u"新しい家での一日"_s,
                           u"ハナ（ご家族による記入）の好きなことは、「サッカー」。\n\n"
                           u"ハナが新しい住まいで楽しみたいのは、「庭で」。\n\n"
                           u"ご家族が新しい住まいで楽しみたいのは、「ピアノ」。"_s,
                           u"暮らしの振り返りについて"_s, kNote,
                           u"ハナ（2）の趣味・好きなこと（ご家族による記入）"_s,
                           u" サッカー\n新しい住まいでの楽しみ方：庭で "_s,
                           u"ご家族（3）の趣味・好きなこと"_s, u"新しい住まいでの楽しみ方： ピアノ"_s};
}

void TestLifestyleReflection::rows()
{
    QFETCH(LifestyleReflection, reflection);
    QFETCH(QStringList, rows);
    QCOMPARE(flatten(reflection.rows()), rows);
}

// Runs the tests with a QCoreApplication, so no display is needed. The include below brings in the
// moc output, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(TestLifestyleReflection)
#include "tst_lifestyle_reflection.moc"
