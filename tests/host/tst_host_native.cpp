/*
 * Checks the host's plain conversions against tables of inputs and expected results: UTF-16
 * command lines to UTF-8 entry arguments, the light-theme setting to a dark or light title bar,
 * and a logical window rectangle to a frame inside the work area. Each _data function fills the
 * rows for the test of the same name, which runs once per row and fetches the columns by name. The
 * POSIX argument test has no table and calls the host directly.
 */
#include "command_line.h"
#include "native_host.h"
#include "title_bar_theme.h"
#include "window_placement.h"

#include <QTest>

#include <optional>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;
using WideStrings = std::vector<std::u16string>;
using OptionalValue = std::optional<std::uint32_t>;
using OptionalDark = std::optional<bool>;

// The data tables hold these types as columns, which goes through Qt's meta-type system.
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Strings)
Q_DECLARE_METATYPE(WideStrings)
Q_DECLARE_METATYPE(OptionalValue)
Q_DECLARE_METATYPE(OptionalDark)
Q_DECLARE_METATYPE(WindowPlacement::Rect)

namespace QTest {
// QCOMPARE uses this to print both frames when they differ, for example as "10,10 1280x720". The
// test library frees the result with delete[], so it has to come from qstrdup and not from the
// QByteArray's own buffer.
template<>
char *toString(const WindowPlacement::Rect &r)
{
    const QByteArray text = QByteArray::number(r.x) + ',' + QByteArray::number(r.y) + ' '
        + QByteArray::number(r.width) + 'x' + QByteArray::number(r.height);
    return qstrdup(text.constData());
}
} // namespace QTest

class TestHostNative final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toUtf8_data();
    void toUtf8();
    void entryArgumentsSkipProgramPath_data();
    void entryArgumentsSkipProgramPath();
    void posixEntryArgumentsPassThrough();
    void darkModeFor_data();
    void darkModeFor();
    void windowFrame_data();
    void windowFrame();
};

void TestHostNative::toUtf8_data()
{
    // A row's values must have exactly the column types, so expected texts are wrapped in
    // std::string; a bare literal would go in as a QString.
    QTest::addColumn<std::u16string>("text");
    QTest::addColumn<std::string>("expected");

    QTest::newRow("empty") << std::u16string() << std::string();
    QTest::newRow("ascii") << std::u16string(u"--flag=1") << std::string("--flag=1");
    QTest::newRow("two-byte") << std::u16string(u"é") << std::string("\xC3\xA9");
    QTest::newRow("japanese") << std::u16string(u"ポラニカ") << std::string("\xE3\x83\x9D\xE3\x83\xA9\xE3\x83\x8B\xE3\x82\xAB");
    // U+1F3E0 is the pair D83C DFE0 and becomes four bytes. The literal is split before b because
    // b is a hex digit and would be read into the escape in front of it.
    QTest::newRow("surrogate pair") << std::u16string(u"a\U0001F3E0b") << std::string("a\xF0\x9F\x8F\xA0" "b");
    QTest::newRow("last BMP code point") << std::u16string(1, char16_t(0xFFFF)) << std::string("\xEF\xBF\xBF");
    // From here on one unpaired surrogate empties the whole result: the valid a in front of it is
    // dropped too, and no replacement character appears.
    QTest::newRow("lone high surrogate at end") << std::u16string{u'a', char16_t(0xD83C)} << std::string();
    QTest::newRow("high surrogate before non-surrogate")
        << std::u16string{char16_t(0xD83C), u'a'} << std::string();
    QTest::newRow("lone low surrogate") << std::u16string{u'a', char16_t(0xDFE0), u'b'} << std::string();
    QTest::newRow("reversed pair") << std::u16string{char16_t(0xDFE0), char16_t(0xD83C)} << std::string();
}

void TestHostNative::toUtf8()
{
    QFETCH(std::u16string, text);
    QFETCH(std::string, expected);
    QCOMPARE(CommandLine::toUtf8(text), expected);
}

void TestHostNative::entryArgumentsSkipProgramPath_data()
{
    QTest::addColumn<WideStrings>("arguments");
    QTest::addColumn<Strings>("expected");

    QTest::newRow("none at all") << WideStrings{} << Strings{};
    QTest::newRow("program path only") << WideStrings{u"C:\\Program Files\\ポラニカ\\polanica.exe"} << Strings{};
    QTest::newRow("arguments in order")
        << WideStrings{u"polanica.exe", u"--x", u"", u"家づくり"}
        << Strings{"--x", "", "\xE5\xAE\xB6\xE3\x81\xA5\xE3\x81\x8F\xE3\x82\x8A"};
    // The bad argument keeps its place as an empty string, so b is still the third entry; leaving
    // it out would shift those behind it.
    QTest::newRow("an unconvertible argument becomes empty, the others stay")
        << WideStrings{u"polanica.exe", u"a", std::u16string{char16_t(0xD800)}, u"b"} << Strings{"a", "", "b"};
}

void TestHostNative::entryArgumentsSkipProgramPath()
{
    QFETCH(WideStrings, arguments);
    QFETCH(Strings, expected);
    QCOMPARE(CommandLine::entryArguments(arguments), expected);
}

void TestHostNative::posixEntryArgumentsPassThrough()
{
#ifdef Q_OS_WIN
    QSKIP("Windows reads the process's own command line");
#else
    const char *argv[] = {"/opt/polanica/polanica", "--x", "\xE5\xAE\xB6", "", nullptr};
    // The count decides, not the terminating nullptr: 4 takes in the trailing empty string, and 1
    // yields nothing although more entries follow. The extra parentheses keep the commas in the
    // braces from splitting the macro's arguments.
    QCOMPARE(NativeHost::entryArguments(4, argv), (Strings{"--x", "\xE5\xAE\xB6", ""}));
    QCOMPARE(NativeHost::entryArguments(1, argv), Strings{});
#endif
}

void TestHostNative::darkModeFor_data()
{
    QTest::addColumn<OptionalValue>("appsUseLightTheme");
    QTest::addColumn<OptionalDark>("expected");

    // No value and the value 0 are different inputs: the first gives no answer, the second gives
    // dark.
    QTest::newRow("unreadable: no change") << OptionalValue{} << OptionalDark{};
    QTest::newRow("0: dark") << OptionalValue{0} << OptionalDark{true};
    QTest::newRow("1: light") << OptionalValue{1} << OptionalDark{false};
    QTest::newRow("other non-zero: light") << OptionalValue{2} << OptionalDark{false};
    QTest::newRow("all bits: light") << OptionalValue{0xFFFFFFFFu} << OptionalDark{false};
}

void TestHostNative::darkModeFor()
{
    QFETCH(OptionalValue, appsUseLightTheme);
    QFETCH(OptionalDark, expected);
    QCOMPARE(TitleBarTheme::darkModeFor(appsUseLightTheme), expected);
}


void TestHostNative::windowFrame_data()
{
    using R = WindowPlacement::Rect;
    QTest::addColumn<double>("scale");
    QTest::addColumn<R>("workArea");
    QTest::addColumn<R>("expected");

    const R fullHd{0, 0, 1920, 1040};
    QTest::newRow("100 %, fits") << 1.0 << fullHd << R{10, 10, 1280, 720};
    QTest::newRow("150 %, room for it") << 1.5 << R{0, 0, 2560, 1400} << R{15, 15, 1920, 1080};
    // Scaling gives 15,15 and 1920x1080, but from that origin 1920 - 15 = 1905 by 1040 - 15 = 1025
    // is all that is left.
    QTest::newRow("150 % on full HD: shrunk to the work area") << 1.5 << fullHd << R{15, 15, 1905, 1025};
    QTest::newRow("200 % on full HD") << 2.0 << fullHd << R{20, 20, 1900, 1020};
    // 10 * 1.25 is 12.5 and is cut to 12, not rounded to 13.
    QTest::newRow("125 %: truncated") << 1.25 << fullHd << R{12, 12, 1600, 900};
    QTest::newRow("small screen") << 1.0 << R{0, 0, 1024, 728} << R{10, 10, 1014, 718};
    QTest::newRow("taskbar at the top and left: origin moved onto the work area")
        << 1.0 << R{60, 48, 1860, 1032} << R{60, 48, 1280, 720};
    // The origin is in desktop coordinates, not relative to the work area: x 10 lies left of 1920
    // and is raised to it, while y 10 is already inside and stays.
    QTest::newRow("monitor right of the primary one") << 1.0 << R{1920, 0, 1920, 1040} << R{1920, 10, 1280, 720};
    QTest::newRow("no work area known") << 1.5 << R{} << R{15, 15, 1920, 1080};
}

void TestHostNative::windowFrame()
{
    QFETCH(double, scale);
    QFETCH(WindowPlacement::Rect, workArea);
    QFETCH(WindowPlacement::Rect, expected);
    const WindowPlacement::Rect frame = WindowPlacement::frame({10, 10, 1280, 720}, scale, workArea);
    QCOMPARE(frame, expected);
    // An empty work area leaves the frame merely scaled, and such a frame could not lie inside a
    // rectangle of width 0.
    if (workArea.width > 0) {
        QVERIFY(frame.x >= workArea.x && frame.y >= workArea.y);
        QVERIFY(frame.x + frame.width <= workArea.x + workArea.width);
        QVERIFY(frame.y + frame.height <= workArea.y + workArea.height);
    }
}

// Runs without an application object, so the functions tested here must not need one.
QTEST_APPLESS_MAIN(TestHostNative)
#include "tst_host_native.moc"
