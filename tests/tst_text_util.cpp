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
    void dumpEscapesMinimally();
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
    QTest::newRow("micros") << u"2026-03-07T09:05:01.123456"_s << u"2026-03-07T09:05:01.123456"_s;
    QTest::newRow("micros below a milli") << u"2026-03-07T09:05:01.000007"_s << u"2026-03-07T09:05:01.000007"_s;
    QTest::newRow("no fraction") << u"2026-03-07T09:05:01"_s << u"2026-03-07T09:05:01.000"_s;
    QTest::newRow("date only") << u"2026-12-31"_s << u"2026-12-31T00:00:00.000"_s;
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

void TestTextUtil::dumpEscapesMinimally()
{
    Json object = Json::object();
    object["a"] = JsonUtil::toStd(u"\"\\/山田\u0001\b\t\n\f\r\u001f\u007f😀"_s);
    QCOMPARE(JsonUtil::dumpText(object),
             uR"({"a":"\"\\/山田\u0001\b\t\n\f\r\u001f)"_s + u"\u007f😀\"}"_s);
}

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
