/*
 * Tests text trimming and splitting, reading and writing ISO dates, JSON numbers and escapes, and
 * the replaceable clock. Most cases are tables: a slot ending in _data fills rows, and the slot of
 * the same name without it runs once per row, fetching columns by name, so the names and types in
 * the two must match. The clock is the one piece of shared state, and its test puts it back by
 * leaving a scope.
 */
#include "utils/errors.h"
#include "utils/json.h"
#include "utils/local_date_time.h"
#include "utils/text_util.h"
#include "support/fake_clock.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTextUtil final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trimmed_data();
    void trimmed();
    void splitByCodePoints_data();
    void splitByCodePoints();
    void isoRoundTrip_data();
    void isoRoundTrip();
    void isoRejects_data();
    void isoRejects();
    void farYearsWithAZone_data();
    void farYearsWithAZone();
    void dumpEscapesMinimally();
    void numbersKeepTheirText_data();
    void numbersKeepTheirText();
    void malformedHugeNumbersStayUnreadable_data();
    void malformedHugeNumbersStayUnreadable();
    void clockIsReplaceable();
};

void TestTextUtil::trimmed_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << u"  a b \t"_s << u"a b"_s;
    QTest::newRow("full-width space") << u"\u3000山田\u3000"_s << u"山田"_s;
    QTest::newRow("line breaks") << u"\r\n 家族と\n"_s << u"家族と"_s;
    QTest::newRow("inner kept") << u"a\u3000b"_s << u"a\u3000b"_s;
    QTest::newRow("only spaces") << u" \u3000\n"_s << QString();
}

void TestTextUtil::trimmed()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(TextUtil::trimmed(input), expected);
    QCOMPARE(TextUtil::isBlank(input), expected.isEmpty());
}

// Sizes count code points, not QChars. 😀 takes two QChars, so "ab😀" is three code points in four
// QChars, and a cut after three QChars would break the pair. An empty text gives no pieces, not
// one empty piece.
void TestTextUtil::splitByCodePoints_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QString() << 3 << QStringList();
    QTest::newRow("exact") << u"abc"_s << 3 << QStringList{u"abc"_s};
    QTest::newRow("one over") << u"abcd"_s << 3 << QStringList{u"abc"_s, u"d"_s};
    QTest::newRow("pair at the cut") << u"ab😀c"_s << 3 << QStringList{u"ab😀"_s, u"c"_s};
    QTest::newRow("pair after the cut") << u"abc😀"_s << 3 << QStringList{u"abc"_s, u"😀"_s};
}

void TestTextUtil::splitByCodePoints()
{
    QFETCH(QString, input);
    QFETCH(int, size);
    QFETCH(QStringList, expected);
    QCOMPARE(TextUtil::splitByCodePoints(input, size), expected);
    QCOMPARE(TextUtil::codePointCount(input), TextUtil::codePointCount(expected.join(QString())));
}

void TestTextUtil::isoRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("millis") << u"2026-03-07T09:05:01.123"_s << u"2026-03-07T09:05:01.123"_s;
    // Six decimals are written when the time is not a whole number of milliseconds, three
    // otherwise; 01.000007 therefore keeps its leading zeros.
    QTest::newRow("micros") << u"2026-03-07T09:05:01.123456"_s << u"2026-03-07T09:05:01.123456"_s;
    QTest::newRow("micros below a milli") << u"2026-03-07T09:05:01.000007"_s << u"2026-03-07T09:05:01.000007"_s;
    QTest::newRow("no fraction") << u"2026-03-07T09:05:01"_s << u"2026-03-07T09:05:01.000"_s;
    QTest::newRow("date only") << u"2026-12-31"_s << u"2026-12-31T00:00:00.000"_s;
    // The seventh decimal is cut off, not rounded: .1234567 becomes .123456, where rounding would
    // give .123457.
    QTest::newRow("space, nanos dropped") << u"2026-03-07 09:05:01.1234567"_s << u"2026-03-07T09:05:01.123456"_s;
    QTest::newRow("basic format") << u"20260307T090501"_s << u"2026-03-07T09:05:01.000"_s;
}

void TestTextUtil::isoRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const auto parsed = LocalDateTime::parseIso(text);
    QVERIFY(parsed);
    QCOMPARE(parsed->toIsoString(), written);
    QCOMPARE(LocalDateTime::parseIso(written), parsed);
}

void TestTextUtil::isoRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("words") << u"昨日"_s;
    QTest::newRow("month 13") << u"2026-13-01T00:00:00"_s;
    // Must be refused, not rolled over to 2 March.
    QTest::newRow("30 February") << u"2026-02-30"_s;
    QTest::newRow("hour 25") << u"2026-02-03T25:00:00"_s;
    QTest::newRow("trailing text") << u"2026-02-03T10:00:00x"_s;
    QTest::newRow("trailing line feed") << u"2026-03-07T09:05:01\n"_s;
}

void TestTextUtil::isoRejects()
{
    QFETCH(QString, text);
    QVERIFY(!LocalDateTime::parseIso(text));
}

// Year 0 marks a text that must be refused. The dates that are accepted lie in March and July, far
// enough from the new year that the machine's own time zone cannot change the expected year.
void TestTextUtil::farYearsWithAZone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::newRow("six-digit year") << u"202603-07-09T05:00:00+09:00"_s << 202603;
    QTest::newRow("before the common era") << u"-012345-07-01T12:00:00Z"_s << -12345;
    // Past the last year a stored time stamp can hold once in local time.
    QTest::newRow("beyond the last year") << u"999999-12-31T23:59:59-23:59"_s << 0;
}

// A zone designator is applied over the whole range of years the text allows,
// not only the few centuries a nanosecond clock holds.
void TestTextUtil::farYearsWithAZone()
{
    QFETCH(QString, text);
    QFETCH(int, year);
    const std::optional<LocalDateTime> parsed = LocalDateTime::parseIso(text);
    if (year == 0) {
        QVERIFY(!parsed);
        return;
    }
    QVERIFY(parsed && parsed->isValid());
    QCOMPARE(parsed->year(), year);
    // The written form carries no zone, so reading it again must give the same local time.
    QCOMPARE(LocalDateTime::parseIso(parsed->toIsoString()), parsed);
}

void TestTextUtil::dumpEscapesMinimally()
{
    Json object = Json::object();
    object["a"] = JsonUtil::toStd(u"\"\\/山田\u0001\b\t\n\f\r\u001f\u007f😀"_s);
    QCOMPARE(JsonUtil::dumpText(object),
             uR"({"a":"\"\\/山田\u0001\b\t\n\f\r\u001f)"_s + u"\u007f😀\"}"_s);
}

// True where writing the parsed integer or double gives the same text again. 120.50 would come
// back as 120.5 and is kept as text instead; 18446744073709551615 is 2^64 - 1 and still fits an
// unsigned integer.
void TestTextUtil::numbersKeepTheirText_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("readAsNumber");
    QTest::newRow("integer") << u"42"_s << true;
    QTest::newRow("negative") << u"-7"_s << true;
    QTest::newRow("largest unsigned") << u"18446744073709551615"_s << true;
    QTest::newRow("23 digits") << u"12345678901234567890123"_s << false;
    QTest::newRow("below the smallest integer") << u"-9223372036854775809"_s << false;
    QTest::newRow("fraction") << u"0.25"_s << true;
    QTest::newRow("whole double") << u"5.0"_s << true;
    QTest::newRow("trailing zero") << u"120.50"_s << false;
    QTest::newRow("exponent") << u"1E3"_s << false;
    QTest::newRow("small exponent") << u"2.5e-7"_s << false;
    QTest::newRow("more digits than a double") << u"3.14159265358979323846"_s << false;
    QTest::newRow("beyond a double") << u"1e400"_s << false;
    QTest::newRow("beyond a double, negative") << u"-1.5E+309"_s << false;
    QTest::newRow("just beyond the largest double") << u"1.8e308"_s << false;
    QTest::newRow("400 digits") << QString(400, u'9') << false;
    QTest::newRow("below the smallest double") << u"1e-400"_s << false;
    QTest::newRow("largest double") << u"1.7976931348623157e308"_s << false;
}

// Stored numbers are written back as they were read, whatever a double makes
// of them; those it keeps exactly are still numbers to the code that reads them.
void TestTextUtil::numbersKeepTheirText()
{
    QFETCH(QString, number);
    QFETCH(bool, readAsNumber);
    // arg() replaces each %1, so 0.25 gives {"a":[0.25,{"b":0.25}],"c":0.25} and the number is
    // tried in an array, in a nested object and as a direct member.
    const QString text = uR"({"a":[%1,{"b":%1}],"c":%1})"_s.arg(number);

    const Json value = JsonUtil::parse(text.toStdString(), u"unreadable"_s);
    QCOMPARE(JsonUtil::dumpText(value), text);
    QCOMPARE(value["c"].is_number(), readAsNumber);
    QCOMPARE(JsonUtil::scalarText(value["c"]), number);
    // The kept text has to survive copying: a copy holding just the double would write 120.50 as
    // 120.5.
    const Json copy = value;
    QVERIFY(copy == value);
    QCOMPARE(JsonUtil::dumpText(copy), text);
}

void TestTextUtil::malformedHugeNumbersStayUnreadable_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("leading zero") << u"[01e400]"_s;
    QTest::newRow("no digit after the point") << u"[1.e400]"_s;
    QTest::newRow("two exponents") << u"[1e400e1]"_s;
    QTest::newRow("plus sign") << u"[+1e400]"_s;
    QTest::newRow("no exponent digits") << u"[1e+]"_s;
}

// Keeping a number beyond a double as its text must not make text that is
// not JSON readable.
void TestTextUtil::malformedHugeNumbersStayUnreadable()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(FormatError, JsonUtil::parse(text.toStdString(), u"unreadable"_s));
}

// The fake clock is in force while the FakeClock object lives. After the block the real time is
// read again, which is not expected to hit the same microsecond.
void TestTextUtil::clockIsReplaceable()
{
    const LocalDateTime at(QDate(2026, 3, 7), 9, 5, 1, 123456);
    {
        FakeClock clock(at);
        QCOMPARE(Clock::current().nowLocal(), at);
    }
    QVERIFY(Clock::current().nowLocal() != at);
}

QTEST_GUILESS_MAIN(TestTextUtil)
#include "tst_text_util.moc"
