#include "widgets/line_breaking.h"
#include "widgets/text_label.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTextBoundaryFinder>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Made-up widths: a Japanese character 1, a Latin letter or digit 0.5, a
// space 0.25; white space at a line's end not counted.
qreal fakeWidth(const QString &text, int from, int to)
{
    while (to > from && text.at(to - 1).isSpace())
        --to;
    qreal width = 0;
    for (int i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c.isLowSurrogate())
            continue;
        width += c.isSpace() ? 0.25 : c.unicode() < 0x2E80 ? 0.5 : 1.0;
    }
    return width;
}

// A negative width asks for full lines at its size.
QStringList linesOf(const QString &text, qreal width)
{
    QStringList lines;
    const QList<LineBreaking::Line> broken =
        LineBreaking::breakLines(text, std::abs(width), [&text](int from, int to) { return fakeWidth(text, from, to); },
                                 width < 0 ? LineBreaking::Filling::Full : LineBreaking::Filling::ByPhrase);
    for (const LineBreaking::Line &line : broken)
        lines << text.mid(line.start, line.length);
    return lines;
}

int graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

// The one rule by which every label, table cell and dialog body breaks.
class TestLineBreaking final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void breaksWhereAReaderExpects_data();
    void breaksWhereAReaderExpects();
    void kinsokuHoldsAtEveryWidth_data();
    void kinsokuHoldsAtEveryWidth();
    void balancedLinesKeepTheirNumber();
    void labelsDrawTheRule();
    void selectableLabelSelectsAlongItsLines();
};

void TestLineBreaking::breaksWhereAReaderExpects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QStringList>("lines");
    const QString option = u"子ども室を将来分けられるようにしたい"_s;
    QTest::newRow("fits: one line") << option << 18.0 << QStringList{option};
    QTest::newRow("fits with room") << option << 30.0 << QStringList{option};
    QTest::newRow("after a particle, not inside a word")
        << u"この内容を引き継ぐと、同じ質問を省略できます。"_s << 16.0
        << QStringList{u"この内容を引き継ぐと、同じ質問を"_s, u"省略できます。"_s};
    QTest::newRow("after the comma near the end")
        << u"この内容を引き継ぐと、同じ質問を省略できます。"_s << 12.0
        << QStringList{u"この内容を引き継ぐと、"_s, u"同じ質問を省略できます。"_s};
    QTest::newRow("a word too long: never one character alone")
        << u"お名前未入力"_s << 5.0 << QStringList{u"お名前未"_s, u"入力"_s};
    QTest::newRow("a compound of kanji") << u"基本情報"_s << 3.0 << QStringList{u"基本"_s, u"情報"_s};
    QTest::newRow("a number keeps its unit")
        << u"延床面積は約35坪です"_s << 8.0 << QStringList{u"延床面積は約"_s, u"35坪です"_s};
    QTest::newRow("Latin words whole, spaces hanging")
        << u"Hello world again"_s << 4.0 << QStringList{u"Hello "_s, u"world "_s, u"again"_s};
    QTest::newRow("a line's end never alone before 。")
        << u"ありがとうございました。"_s << 11.0 << QStringList{u"ありがとうございま"_s, u"した。"_s};
    QTest::newRow("between kanji and katakana") << u"外観参考イメージ"_s << 6.0
                                                << QStringList{u"外観参考"_s, u"イメージ"_s};
    QTest::newRow("line breaks kept") << u"一行目\n二行目"_s << 20.0 << QStringList{u"一行目\n"_s, u"二行目"_s};
    QTest::newRow("empty") << QString() << 10.0 << QStringList{QString()};
    QTest::newRow("full lines: kinsoku alone") << u"この内容を引き継ぐと、同じ質問を省略できます。"_s << -12.0
                                               << QStringList{u"この内容を引き継ぐと、同"_s, u"じ質問を省略できます。"_s};
}

void TestLineBreaking::breaksWhereAReaderExpects()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(QStringList, lines);
    QCOMPARE(linesOf(text, width), lines);
}

void TestLineBreaking::kinsokuHoldsAtEveryWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("brackets and marks") << u"「こんにちは」と言った。（はい）・ーっ！"_s;
    QTest::newRow("small kana and the long mark") << u"チョコレートケーキとシュークリームをちょっとだけ"_s;
    QTest::newRow("iteration marks") << u"人々が時々々訪れる"_s;
    QTest::newRow("mixed") << u"LDKは約20畳、3,500万円〜4,000万円（税込）で検討中"_s;
    QTest::newRow("a hostile cluster") << u"家族👨‍👩‍👧‍👦と🇯🇵旅行"_s;
}

// At every width no line starts with a closing bracket, "、" "。" "・" "ー"
// or a small kana (a character hangs past the line's end instead), none
// ends with an opening bracket, no cluster is cut, and where two characters
// fit the last line holds more than one.
void TestLineBreaking::kinsokuHoldsAtEveryWidth()
{
    QFETCH(QString, text);
    const QString noStart = u"、。・ー）」！っョャュェ々"_s;
    for (qreal width = 1; width <= fakeWidth(text, 0, int(text.size())) + 1; width += 0.5) {
        const QStringList lines = linesOf(text, width);
        QCOMPARE(lines.join(QString()), text);
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
        const QString where = u"%1 at %2: 「%3」"_s.arg(text).arg(width).arg(lines.join(u'|'));
        int at = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            QVERIFY2(!line.isEmpty(), qPrintable(where));
            if (i > 0) {
                clusters.setPosition(at);
                QVERIFY2(clusters.isAtBoundary(), qPrintable(where));
                QVERIFY2(!noStart.contains(line.front()), qPrintable(where));
            }
            if (i + 1 < lines.size())
                QVERIFY2(line.back() != u'「' && line.back() != u'（', qPrintable(where));
            at += int(line.size());
        }
        if (lines.size() > 1 && width >= 2)
            QVERIFY2(graphemes(lines.constLast()) > 1, qPrintable(where));
    }
}

// Balanced lines are as short as their number allows, never more of them.
void TestLineBreaking::balancedLinesKeepTheirNumber()
{
    const QString text = u"この内容を引き継ぐと、同じ質問を省略できます。"_s;
    const auto measure = [&text](int from, int to) { return fakeWidth(text, from, to); };
    for (qreal width = 13; width <= 22; width += 1) {
        const qsizetype count = LineBreaking::breakLines(text, width, measure).size();
        const qreal balanced = LineBreaking::balancedWidth(text, width, measure);
        QVERIFY(balanced <= width);
        QCOMPARE(LineBreaking::breakLines(text, balanced, measure).size(), count);
        QVERIFY(LineBreaking::breakLines(text, balanced - 1, measure).size() > count || balanced <= width / 2);
        // "同じ" stays whole whatever the width.
        for (const QString &line : linesOf(text, balanced))
            QVERIFY2(!line.endsWith(u'同'), qPrintable(line));
    }
}

// A label draws the rule's lines in its own font, and a text that fits
// stays on one line at exactly its width.
void TestLineBreaking::labelsDrawTheRule()
{
    TextLabel label(u"子ども室を将来分けられるようにしたい"_s);
    label.setWordWrap(true);
    QFont font = label.font();
    font.setPixelSize(16);
    label.setFont(font);
    const int unbroken = label.sizeHint().width();
    QCOMPARE(label.lines(QFontMetrics(font).horizontalAdvance(label.text()) + 1).size(), 1);
    QVERIFY(label.heightForWidth(unbroken) < label.heightForWidth(unbroken / 2));
    const QStringList half = label.lines(unbroken * 2 / 3);
    QCOMPARE(half.size(), 2);
    QCOMPARE(half.join(QString()), label.text());
    QVERIFY2(!half.constFirst().endsWith(u'分'), qPrintable(half.join(u'|')));
}

// A selectable label selects with the mouse along the lines it draws, not
// those Qt's own layout would have made.
void TestLineBreaking::selectableLabelSelectsAlongItsLines()
{
    TextLabel label(u"この内容を引き継ぐと、同じ質問を省略できます。"_s);
    label.setWordWrap(true);
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label.font();
    font.setPixelSize(16);
    label.setFont(font);
    const int width = QFontMetrics(font).horizontalAdvance(u"この内容を引き継ぐと、同じ"_s);
    label.resize(width, label.heightForWidth(width));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    const QStringList lines = label.lines();
    QCOMPARE(lines, (QStringList{u"この内容を引き継ぐと、"_s, u"同じ質問を省略できます。"_s}));
    // From the start of the second line to its end.
    const int lineHeight = label.height() / 2;
    const QPoint from(1, lineHeight + lineHeight / 2);
    const QPoint to(label.width() - 1, lineHeight + lineHeight / 2);
    QTest::mousePress(&label, Qt::LeftButton, {}, from);
    QTest::mouseMove(&label, to);
    QMouseEvent move(QEvent::MouseMove, to, label.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &move);
    QTest::mouseRelease(&label, Qt::LeftButton, {}, to);
    QCOMPARE(label.selectedText(), lines.at(1));
    // A double click takes the word under the pointer.
    QTest::mouseDClick(&label, Qt::LeftButton, {}, QPoint(2, lineHeight / 2));
    QVERIFY(label.hasSelectedText());
    QVERIFY(lines.at(0).startsWith(label.selectedText()));
}

QTEST_MAIN(TestLineBreaking)
#include "tst_line_breaking.moc"
