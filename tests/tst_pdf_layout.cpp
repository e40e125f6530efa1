#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "services/export_service.h"
#include "services/pdf/customer_pdf_document.h"
#include "services/pdf/export_fonts.h"
#include "services/pdf/font_file_patcher.h"
#include "services/pdf/pdf_line_breaker.h"
#include "services/pdf/pdf_style.h"
#include "support/pdf_tools.h"
#include "support/test_data.h"
#include "utils/json.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using TestData::assetsDir;
using TestData::sample;
using Kind = PdfElement::Kind;
using Placed = CustomerPdfDocument::PlacedElement;

namespace {

const LocalDateTime kCreatedAt(QDate(2026, 3, 7), 9, 5);
constexpr qreal kMargin = 24;
// Rounding slack for positions in points.
constexpr qreal kSlack = 0.01;

QString repeated(const QString &piece, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    return text;
}

// A paragraph that keeps the line-breaking rules busy: closing and opening
// brackets, punctuation, small kana, prolonged sound marks, Latin words and
// numbers.
const QString kProse = u"「ちょっと（かなり）長めの文章」です。キッチンは、パントリー・食品庫がほしい！"
                       u"ショールームで見たフローリングが気に入っています。office spaceとstudy roomの間に"
                       u"3,000万円の予算で、ウォークインクローゼット（約3畳）を設けたい。きょうはゆっくり。"_s;

bool hasLineStartingBadly(const QStringList &lines, QString *which)
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!line.isEmpty() && !PdfLineBreaker::mayStartLine(line.at(0).unicode())) {
            *which = line;
            return true;
        }
        const QString &before = lines.at(i - 1);
        if (!before.isEmpty() && !PdfLineBreaker::mayEndLine(before.back().unicode())) {
            *which = before;
            return true;
        }
    }
    return false;
}

} // namespace

class TestPdfLayout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void lineBreaking_data();
    void lineBreaking();
    void hardLineBreaksStay();
    void printedLinesStayInsideTheirBoxes();

    void fullRecordLayout();
    void emptyRecordLayout();
    void sectionsFollowTheirGapsAcrossPages();
    void oversizedCardIsCutAcrossPages();

    void visibleRows_data();
    void visibleRows();
    void siteText_data();
    void siteText();

    void fontPatcherLeavesNoSharedGlyph();
    void fontPatcherRejectsMalformedFiles_data();
    void fontPatcherRejectsMalformedFiles();

private:
    std::optional<ExportFonts> m_fonts;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_device;
};

void TestPdfLayout::initTestCase()
{
    m_fonts = ExportFonts::load(assetsDir());
    QVERIFY(m_buffer.open(QIODevice::WriteOnly));
    m_device = std::make_unique<QPdfWriter>(&m_buffer);
    m_device->setResolution(PdfStyle::kResolution);
}

void TestPdfLayout::lineBreaking_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("rulesCanHold");
    QTest::newRow("japanese prose") << kProse << false << true;
    QTest::newRow("bold prose") << kProse << true << true;
    QTest::newRow("latin words") << u"The quick brown fox jumps over the lazy dog near the riverbank again"_s << false
                                 << true;
    QTest::newRow("one long word") << u"https://example.jp/"_s + repeated(u"abcdefghij"_s, 200) << false << true;
    QTest::newRow("run of closing brackets") << u"あ"_s + repeated(u"」"_s, 120) << false << false;
    QTest::newRow("surrogate pairs") << repeated(u"𠮷野家と𩸽の定食。"_s, 90) << false << true;
}

void TestPdfLayout::lineBreaking()
{
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, rulesCanHold);
    const QFont font = m_fonts->font(PdfStyle::kValueSize, bold);
    const QFontMetricsF metrics(font, m_device.get());
    for (qreal points = 60; points <= 560; points += 13) {
        const qreal width = PdfStyle::pt(points);
        const QStringList lines = PdfLineBreaker::wrap(text, font, m_device.get(), width);
        const QString context = u"width "_s + QString::number(points) + u" pt"_s;
        QVERIFY2(!lines.isEmpty(), qPrintable(context));
        for (const QString &line : lines) {
            QVERIFY2(!line.isEmpty(), qPrintable(context));
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(context + u": "_s + line));
            QVERIFY2(!line.front().isLowSurrogate() && !line.back().isHighSurrogate(), qPrintable(context));
        }
        // Only white space at the breaks is left out.
        QCOMPARE(PdfTools::squeezed(lines.join(QString())), PdfTools::squeezed(text));
        QString offending;
        if (rulesCanHold)
            QVERIFY2(!hasLineStartingBadly(lines, &offending), qPrintable(context + u": "_s + offending));
        // Every line but the last is full: the next character would not have fit,
        // or the rules moved it.
        if (lines.size() > 1 && text == kProse)
            QVERIFY2(metrics.horizontalAdvance(lines.first()) > width - metrics.horizontalAdvance(u"国国国"_s),
                     qPrintable(context));
    }
}

void TestPdfLayout::hardLineBreaksStay()
{
    const QFont font = m_fonts->font(PdfStyle::kValueSize, false);
    const QStringList lines = PdfLineBreaker::wrap(u"一行目\n\n三行目\r\n四行目\r五行目\u2028"_s, font, m_device.get(),
                                                   PdfStyle::pt(500));
    QCOMPARE(lines, (QStringList{u"一行目"_s, QString(), u"三行目"_s, u"四行目"_s, u"五行目"_s, QString()}));
    // Latin words stay whole when they fit on a line.
    const QStringList words =
        PdfLineBreaker::wrap(u"alpha beta gamma delta epsilon zeta"_s, font, m_device.get(), PdfStyle::pt(80));
    for (const QString &line : words) {
        for (const QString &word : line.split(u' '))
            QVERIFY2(u"alpha beta gamma delta epsilon zeta"_s.split(u' ').contains(word), qPrintable(line));
    }
}

void TestPdfLayout::printedLinesStayInsideTheirBoxes()
{
    if (!PdfTools::available())
        QSKIP("poppler-utils (pdftotext) are not installed");
    HearingFormData record = sample(u"saved_hearing_full.json"_s);
    record.wishOther = kProse + u'\n' + repeated(kProse, 1200);
    record.otherMemo = u"https://example.jp/"_s + repeated(u"abcdefghij"_s, 80);
    record.customerName = repeated(u"長い名前の山田"_s, 120);
    const QByteArray pdf = ExportService(assetsDir(), nullptr, nullptr).buildPdfNow(kCreatedAt, record.customerName, record);
    const QList<PdfTools::Line> lines = PdfTools::lines(pdf);
    QVERIFY(lines.size() > 100);
    const qreal pageWidth = 595;
    const qreal pageHeight = 842;
    for (const PdfTools::Line &line : lines) {
        const QString where = u"page "_s + QString::number(line.page) + u": "_s + line.text;
        const bool footer = line.box.top() > pageHeight - kMargin - 14;
        // Text inside boxes is indented by their padding of 10 points; the
        // title and the footer stand on the margins.
        QVERIFY2(line.box.left() >= kMargin - 0.5, qPrintable(where));
        QVERIFY2(line.box.right() <= pageWidth - kMargin - (footer ? 0 : 10) + 0.5, qPrintable(where));
        QVERIFY2(line.box.bottom() <= pageHeight - kMargin + 0.5, qPrintable(where));
        // No wrapped line starts with closing punctuation (the fixture has no
        // paragraph that does).
        QVERIFY2(!u"。、」）ー"_s.contains(line.text.front()), qPrintable(where));
    }
}

void TestPdfLayout::fullRecordLayout()
{
    CustomerPdfDocument document(*m_fonts, kCreatedAt, u"山田 太郎"_s, sample(u"saved_hearing_full.json"_s));
    QCOMPARE(document.pageSize(), QSizeF(595, 842));
    const QList<QList<Placed>> pages = document.layout();
    QCOMPARE(pages.size(), document.pageCount());
    QVERIFY(pages.size() >= 3);

    QStringList bands;
    const qreal bodyBottom = 842 - kMargin - 12; // the footer line is at least 12 points
    for (const QList<Placed> &page : pages) {
        QVERIFY(!page.isEmpty());
        QCOMPARE(page.first().rect.top(), kMargin);
        for (qsizetype i = 0; i < page.size(); ++i) {
            const Placed &element = page.at(i);
            QCOMPARE(element.rect.left(), kMargin);
            QCOMPARE(element.rect.width(), 595 - 2 * kMargin);
            QVERIFY2(element.rect.bottom() <= bodyBottom, qPrintable(element.caption));
            if (element.kind == Kind::Band) {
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
    QCOMPARE(first.at(4).caption, u"新しい家での一日（続き）"_s);
    // Header box: padding 10, three key/value lines.
    QVERIFY(first.at(1).rect.height() > 3 * (9.5 + 2 + 11 + 8));
}

void TestPdfLayout::emptyRecordLayout()
{
    HearingFormData record;
    record.planType.clear();
    CustomerPdfDocument document(*m_fonts, kCreatedAt, QString(), record);
    const QList<QList<Placed>> pages = document.layout();
    QCOMPARE(pages.size(), 1);
    QList<Kind> kinds;
    for (const Placed &element : pages.first())
        kinds.append(element.kind);
    QCOMPARE(kinds, (QList<Kind>{Kind::Title, Kind::HeaderBox, Kind::Band, Kind::ReviewBox, Kind::Band, Kind::MemoBox}));
    const QList<Placed> &page = pages.first();
    // The gaps of the four empty sections are still there: 12 + 10 + 10 + 10 + 12.
    QCOMPARE_LE(qAbs(page.at(2).rect.top() - page.at(1).rect.bottom() - 54), kSlack);
    // Five questions of one line: padding 9 + 3, each line at least 10 + 3 tall and 8 below.
    QVERIFY(page.at(3).rect.height() >= 12 + 5 * (13 + 8));
    QCOMPARE_LE(qAbs(page.at(4).rect.top() - page.at(3).rect.bottom() - 12), kSlack);
    QCOMPARE(page.at(5).rect.height(), 220.0);
}

void TestPdfLayout::sectionsFollowTheirGapsAcrossPages()
{
    // Many short rows push every section boundary to some place on a page;
    // whatever the place, a band starts a page or follows its gap.
    for (int extra = 0; extra < 12; ++extra) {
        HearingFormData record = sample(u"saved_hearing_full.json"_s);
        record.otherMemo = repeated(u"メモ"_s, 40 * extra);
        CustomerPdfDocument document(*m_fonts, kCreatedAt, u"山田 太郎"_s, record);
        for (const QList<Placed> &page : document.layout()) {
            for (qsizetype i = 1; i < page.size(); ++i) {
                if (page.at(i).kind != Kind::Band)
                    continue;
                const qreal gap = page.at(i).rect.top() - page.at(i - 1).rect.bottom();
                const bool afterHeader = page.at(i - 1).kind == Kind::HeaderBox;
                const bool closing = page.at(i).kind == Kind::Band
                                     && (page.at(i).caption == u"これから考えたいこと" || page.at(i).caption == u"家づくりメモ");
                const qreal expected = afterHeader || closing ? 12 : 10;
                QVERIFY2(qAbs(gap - expected) <= kSlack, qPrintable(page.at(i).caption));
            }
        }
    }
}

void TestPdfLayout::oversizedCardIsCutAcrossPages()
{
    HearingFormData record;
    record.wishOther = repeated(u"南向きの大きな窓から庭が見えるリビングにしたい。"_s, 6000);
    CustomerPdfDocument document(*m_fonts, kCreatedAt, u"山田"_s, record);
    const QList<QList<Placed>> pages = document.layout();
    QList<Placed> pieces;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        for (const Placed &element : pages.at(p)) {
            QVERIFY(element.rect.bottom() <= 842 - kMargin - 12);
            if (element.caption == u"その他自由記入") {
                pieces.append(element);
                // Later pieces start their pages.
                if (pieces.size() > 1)
                    QCOMPARE(element.rect.top(), kMargin);
            }
        }
    }
    QVERIFY(pieces.size() >= 3);
    QCOMPARE(pages.size(), pieces.size() + 1); // the last page holds the rest and the closing boxes
}

void TestPdfLayout::visibleRows_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Rows>("expected");
    QTest::newRow("answered rows stay as they are")
        << Rows{{u"電話番号"_s, u" 090 "_s}, {u"メール"_s, u"a\nb"_s}}
        << Rows{{u"電話番号"_s, u" 090 "_s}, {u"メール"_s, u"a\nb"_s}};
    QTest::newRow("unanswered rows go")
        << Rows{{u"a"_s, QString()}, {u"b"_s, u" \u3000\n"_s}, {u"c"_s, u"未入力"_s}, {u"d"_s, u" 未入力 "_s}}
        << Rows{};
    QTest::newRow("flag rows go whatever they hold")
        << Rows{{u"計画地なしフラグ"_s, u"あり"_s}, {u"フラグ"_s, u"x"_s}} << Rows{};
    QTest::newRow("customer name is the name")
        << Rows{{u"お客様名"_s, u"山田"_s}, {u"お客様名（カナ）"_s, u"ヤマダ"_s}}
        << Rows{{u"お名前"_s, u"山田"_s}, {u"お客様名（カナ）"_s, u"ヤマダ"_s}};
    QTest::newRow("placeholder inside a text stays") << Rows{{u"x"_s, u"未入力です"_s}} << Rows{{u"x"_s, u"未入力です"_s}};
}

void TestPdfLayout::visibleRows()
{
    QFETCH(Rows, rows);
    QFETCH(Rows, expected);
    QCOMPARE(CustomerPdfDocument::visibleRows(rows), expected);
}

void TestPdfLayout::siteText_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("expected");
    QTest::newRow("site") << false << u"\u3000鎌倉市 "_s << u"鎌倉市"_s;
    QTest::newRow("blank") << false << u"  "_s << u"未入力"_s;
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
    QCOMPARE(CustomerPdfDocument::siteText(record), expected);
}

void TestPdfLayout::fontPatcherLeavesNoSharedGlyph()
{
    for (const QStringView file : {ExportFonts::kRegularFile, ExportFonts::kBoldFile}) {
        QFile font(QDir(assetsDir()).filePath(file.toString()));
        QVERIFY(font.open(QIODevice::ReadOnly));
        const std::optional<FontFilePatcher::Result> patched =
            FontFilePatcher::patchForPdf(font.readAll());
        QVERIFY(patched);
        // Noto Sans JP maps hundreds of code points onto shared glyphs.
        QVERIFY(patched->splitCodePoints > 600);
        const std::optional<FontFilePatcher::Result> again = FontFilePatcher::patchForPdf(patched->data);
        QVERIFY(again);
        QCOMPARE(again->splitCodePoints, 0);
    }
}

void TestPdfLayout::fontPatcherRejectsMalformedFiles_data()
{
    QFile font(QDir(assetsDir()).filePath(ExportFonts::kRegularFile.toString()));
    QVERIFY(font.open(QIODevice::ReadOnly));
    const QByteArray real = font.readAll();
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a font") << QByteArray("%PDF-1.4 this is not a font at all, but it is long enough");
    QTest::newRow("cut after the table directory") << real.left(400);
    QTest::newRow("cut in the middle") << real.left(real.size() / 2);
    QByteArray badDirectory = real;
    badDirectory[20] = char(0x7F); // the first table claims to lie far beyond the end
    QTest::newRow("table beyond the end") << badDirectory;
}

void TestPdfLayout::fontPatcherRejectsMalformedFiles()
{
    QFETCH(QByteArray, data);
    QVERIFY(!FontFilePatcher::patchForPdf(data));
}

QTEST_MAIN(TestPdfLayout)
#include "tst_pdf_layout.moc"
