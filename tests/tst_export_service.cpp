#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "services/export_error.h"
#include "services/export_service.h"
#include "services/pdf/customer_pdf_document.h"
#include "support/await_callback.h"
#include "support/fake_file_dialog_service.h"
#include "support/fake_file_opener.h"
#include "support/pdf_tools.h"
#include "support/test_data.h"
#include "utils/export_formatters.h"
#include "utils/hearing_review_helper.h"
#include "utils/json.h"
#include "utils/text_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using TestData::assetsDir;
using TestData::sample;

namespace {

const LocalDateTime kCreatedAt(QDate(2026, 3, 7), 9, 5);

// A record with nothing filled in, not even the plan type the record starts
// with.
HearingFormData emptyRecord()
{
    HearingFormData record;
    record.planType.clear();
    return record;
}

QByteArray build(const HearingFormData &record, const QString &name = u"山田 太郎"_s)
{
    return ExportService(assetsDir(), nullptr, nullptr).buildPdfNow(kCreatedAt, name, record);
}

// Exports `record` and waits for the answer; nullopt when none came.
std::optional<StoreResult<bool>> exportAndWait(ExportService &service, const HearingFormData &record,
                                               const QString &name = u"山田"_s,
                                               const LocalDateTime &createdAt = kCreatedAt)
{
    return awaitCallback<StoreResult<bool>>([&](QObject *context, auto done) {
        service.exportPdf(createdAt, name, record, context, done);
    });
}

// The document's text without white space and without the page footers,
// after checking that every page ends with its footer "n / N".
QString bodyText(const QByteArray &pdf)
{
    const QStringList pages = PdfTools::pageTexts(pdf);
    QString body;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QString page = PdfTools::squeezed(pages.at(i));
        const QString footer = QString::number(i + 1) + u'/' + QString::number(pages.size());
        if (!page.endsWith(footer)) {
            qWarning("page %lld does not end with its footer", qlonglong(i + 1));
            return {};
        }
        page.chop(footer.size());
        body += page;
    }
    return body;
}

QString keyValues(const Rows &rows)
{
    QString text;
    for (const Row &row : rows)
        text += row.label + (TextUtil::isBlank(row.value) ? QString::fromUtf16(kUnansweredText) : row.value);
    return PdfTools::squeezed(text);
}

QString section(const QString &title, const Rows &rows)
{
    return rows.isEmpty() ? QString() : PdfTools::squeezed(title) + keyValues(rows);
}

QString endOfDocument(const HearingFormData &record)
{
    return u"これから考えたいこと"_s + PdfTools::squeezed(HearingReviewHelper::buildSelfReviewItems(record).join(QString()))
           + u"家づくりメモ"_s;
}

} // namespace

class TestExportService final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    // What the document shows
    void emptyRecord_data();
    void emptyRecord();
    void fullRecordTextComesBackExactly();
    void charactersComeBackExactly_data();
    void charactersComeBackExactly();
    void bothFontsEmbeddedAsSubsets();
    void longStoryRunsOverSeveralPages();

    // The export
    void exportWritesAndOpens();
    void cancelWritesNothing();
    void existingFileIsReplaced();
    void writeFailureIsReported();
    void missingFontIsAnError_data();
    void missingFontIsAnError();
    void callerGoneMeansNoCallback();
};

void TestExportService::init()
{
    if (!PdfTools::available())
        QSKIP("poppler-utils (pdftotext, pdffonts) are not installed");
}

void TestExportService::emptyRecord_data()
{
    QTest::addColumn<bool>("siteMissing");
    QTest::addColumn<QString>("expected");
    const QString items = u"新しい家で、どんな時間を過ごせたらうれしいか"
                          u"その時間に、何を大切にしたいか"
                          u"ご家族それぞれが楽しみたいことは何か"
                          u"暮らしの希望と費用のバランスをどう考えるか"
                          u"自分たちにとって暮らしやすい場所はどこか"_s;
    // Blank name, no site line, no section but the two closing ones.
    QTest::newRow("nothing filled in")
        << false << u"ソラミネお名前未入力作成日2026年3月7日09:05これから考えたいこと"_s + items + u"家づくりメモ"_s;
    // The flag row never shows; the land section holds the road direction.
    QTest::newRow("no plot yet") << true
                                 << u"ソラミネお名前未入力作成日2026年3月7日09:05計画地計画地なし"
                                    u"土地について道路方位土地未定これから考えたいこと"_s
                                        + items + u"家づくりメモ"_s;
}

void TestExportService::emptyRecord()
{
    QFETCH(bool, siteMissing);
    QFETCH(QString, expected);
    HearingFormData record = ::emptyRecord();
    record.projectSiteMissing = siteMissing;
    const QByteArray pdf = build(record, u"  "_s);
    QCOMPARE(PdfTools::pageTexts(pdf).size(), 1);
    QCOMPARE(bodyText(pdf), expected);
}

void TestExportService::fullRecordTextComesBackExactly()
{
    const HearingFormData record = sample(u"saved_hearing_full.json"_s);
    const QByteArray pdf = build(record);
    const QString expected =
        u"ソラミネ"_s
        + keyValues({{u"お名前"_s, u"山田 太郎"_s},
                     {u"作成日"_s, u"2026年3月7日 09:05"_s},
                     {u"計画地"_s, u"神奈川県鎌倉市山ノ内1000番地"_s}})
        + section(u"楽しみな暮らし・ご家族の趣味"_s, ExportFormatters::lifestylePdfPairs(record))
        + section(u"基本情報"_s, CustomerPdfDocument::visibleRows(ExportFormatters::basicInfoPairs(record)))
        + section(u"計画概要"_s, CustomerPdfDocument::visibleRows(ExportFormatters::planOverviewPairs(record)))
        + section(u"土地について"_s, CustomerPdfDocument::visibleRows(ExportFormatters::landInfoPairs(record)))
        + section(u"住まいへの希望"_s, CustomerPdfDocument::visibleRows(ExportFormatters::hearingWishPairs(record)))
        + endOfDocument(record);
    // Sanity: the sample has every section and the story runs over 300 code points.
    QVERIFY(expected.contains(u"新しい家での一日（続き）"_s));
    QVERIFY(expected.contains(u"住まいへの希望"_s));
    QCOMPARE(bodyText(pdf), expected);
}

void TestExportService::charactersComeBackExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("common kanji") << u"一 人 山 田 日 月 見 言"_s;
    QTest::newRow("kangxi radicals typed as such") << u"⼀⼈⼭⽥⽇⽉⾒⾔"_s;
    QTest::newRow("middle dot and full-width slash") << u"配偶者・パートナー／静かな環境"_s;
    QTest::newRow("wave dash and full-width tilde") << u"3〜5年と3～5年"_s;
    QTest::newRow("quotes") << u"‘single’ “double”"_s;
    QTest::newRow("full-width and em space") << u"山田\u3000花子 山田\u2003花子"_s;
    QTest::newRow("latin without ligatures") << u"office file fluffy"_s;
    QTest::newRow("name variants") << u"髙橋 﨑 渡邊"_s;
    QTest::newRow("half-width kana") << u"ｻﾝﾌﾟﾙ ﾃﾞｽ"_s;
    QTest::newRow("dashes") << u"A-B‐C–D—E―F"_s;
    QTest::newRow("circled digits") << u"①②③"_s;
}

void TestExportService::charactersComeBackExactly()
{
    QFETCH(QString, text);
    HearingFormData record = ::emptyRecord();
    record.otherMemo = text;
    // pdftotext rebuilds white space from the gaps between glyphs, so only
    // the other characters can be compared.
    const QString body = bodyText(build(record, text));
    // Once as the name in the header, once as the memo row.
    QCOMPARE(body.count(PdfTools::squeezed(text)), 2);
}

void TestExportService::bothFontsEmbeddedAsSubsets()
{
    const QList<PdfTools::Font> fonts = PdfTools::fonts(build(sample(u"saved_hearing_full.json"_s)));
    QCOMPARE(fonts.size(), 2);
    QStringList names;
    for (const PdfTools::Font &font : fonts) {
        QVERIFY2(font.embedded && font.subset && font.unicode, qPrintable(font.name));
        QCOMPARE(font.type, u"CID TrueType"_s);
        QCOMPARE(font.name.indexOf(u'+'), 6);
        names.append(font.name.mid(7));
    }
    names.sort();
    QCOMPARE(names, (QStringList{u"NotoSansJP-Bold"_s, u"NotoSansJP-Regular"_s}));
}

void TestExportService::longStoryRunsOverSeveralPages()
{
    HearingFormData record = sample(u"saved_hearing_full.json"_s);
    QString story;
    while (story.size() < 3000)
        story += u"休日は家族で庭の畑を手入れし、夕方はウッドデッキで本を読む。"_s;
    record.lifestyleReflection.editStory(story);
    const QByteArray pdf = build(record);
    const QStringList pages = PdfTools::pageTexts(pdf);
    QVERIFY(pages.size() >= 4);
    const QString body = bodyText(pdf); // checks every footer
    for (const QString &piece : TextUtil::splitByCodePoints(story, 300))
        QVERIFY(body.contains(PdfTools::squeezed(piece)));
    QCOMPARE(body.count(u"新しい家での一日（続き）"_s), int((story.size() + 299) / 300) - 1);
}

void TestExportService::exportWritesAndOpens()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"控え.pdf"_s);
    FakeFileDialogService dialogs;
    dialogs.answerWith(path);
    FakeFileOpener opener;
    ExportService service(assetsDir(), &dialogs, &opener);
    const HearingFormData record = sample(u"saved_hearing_no_site.json"_s);
    const LocalDateTime createdAt(QDate(2026, 12, 31), 23, 59);

    const auto result = exportAndWait(service, record, u"佐藤/花子"_s, createdAt);
    QVERIFY(result);
    QCOMPARE(result->value(), true);

    QCOMPARE(dialogs.requests().size(), 1);
    QCOMPARE(dialogs.requests().first().suggestedName, u"ソラミネ_佐藤_花子_20261231.pdf"_s);
    QCOMPARE(dialogs.requests().first().filter.label, u"PDF"_s);
    QCOMPARE(dialogs.requests().first().filter.extensions, QStringList{u"pdf"_s});
    QCOMPARE(opener.opened(), QStringList{path});

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QStringList pages = PdfTools::pageTexts(written.readAll());
    QVERIFY(!pages.isEmpty());
    QVERIFY(pages.first().split(u'\n').contains(u"佐藤/花子"_s));
    QVERIFY(pages.first().split(u'\n').contains(u"2026年12月31日 23:59"_s));
}

void TestExportService::cancelWritesNothing()
{
    QTemporaryDir dir;
    FakeFileDialogService dialogs;
    dialogs.answerWith(std::nullopt);
    FakeFileOpener opener;
    ExportService service(assetsDir(), &dialogs, &opener);
    const HearingFormData record = ::emptyRecord();

    const auto result = exportAndWait(service, record);
    QVERIFY(result);
    QCOMPARE(result->value(), false);
    QCOMPARE(dialogs.requests().size(), 1);
    QVERIFY(opener.opened().isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestExportService::existingFileIsReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"existing.pdf"_s);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(400'000, 'x'));
    }
    FakeFileDialogService dialogs;
    dialogs.answerWith(path);
    FakeFileOpener opener;
    ExportService service(assetsDir(), &dialogs, &opener);
    const HearingFormData record = ::emptyRecord();

    const auto result = exportAndWait(service, record);
    QVERIFY(result);
    QCOMPARE(result->value(), true);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QVERIFY(!bytes.contains("xxxx"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"existing.pdf"_s});
}

void TestExportService::writeFailureIsReported()
{
    QTemporaryDir dir;
    FakeFileDialogService dialogs;
    dialogs.answerWith(dir.filePath(u"no such folder/out.pdf"_s));
    FakeFileOpener opener;
    ExportService service(assetsDir(), &dialogs, &opener);
    const HearingFormData record = ::emptyRecord();

    const auto result = exportAndWait(service, record);
    QVERIFY(result);
    QVERIFY(result->failedWith<ExportError>());
    QVERIFY(!result->errorMessage().isEmpty());
    QVERIFY(opener.opened().isEmpty());
}

void TestExportService::missingFontIsAnError_data()
{
    QTest::addColumn<QString>("present");
    QTest::newRow("no fonts") << QString();
    QTest::newRow("no bold font") << u"NotoSansJP-Regular.ttf"_s;
    QTest::newRow("no regular font") << u"NotoSansJP-Bold.ttf"_s;
}

void TestExportService::missingFontIsAnError()
{
    QFETCH(QString, present);
    QTemporaryDir assets;
    QVERIFY(QDir(assets.path()).mkpath(u"fonts"_s));
    if (!present.isEmpty())
        QVERIFY(QFile::copy(assetsDir() + u"/fonts/"_s + present, assets.filePath(u"fonts/"_s + present)));
    FakeFileDialogService dialogs;
    dialogs.answerWith(QDir::temp().filePath(u"never-written.pdf"_s));
    FakeFileOpener opener;
    ExportService service(assets.path(), &dialogs, &opener);
    const HearingFormData record = ::emptyRecord();

    const auto built = awaitCallback<StoreResult<QByteArray>>([&](QObject *context, auto done) {
        service.buildPdf(kCreatedAt, u"山田"_s, record, context, done);
    });
    QVERIFY(built);
    QVERIFY(built->failedWith<ExportError>());

    const auto exported = exportAndWait(service, record);
    QVERIFY(exported);
    QVERIFY(exported->failedWith<ExportError>());
    // The document comes first: no dialog was shown for it.
    QVERIFY(dialogs.requests().isEmpty());
    QVERIFY(opener.opened().isEmpty());
}

void TestExportService::callerGoneMeansNoCallback()
{
    QTemporaryDir dir;
    FakeFileDialogService dialogs;
    dialogs.answerWith(dir.filePath(u"out.pdf"_s));
    FakeFileOpener opener;
    ExportService service(assetsDir(), &dialogs, &opener);
    const HearingFormData record = ::emptyRecord();
    bool called = false;
    {
        QObject page;
        service.exportPdf(kCreatedAt, u"山田"_s, record, &page, [&called](StoreResult<bool>) { called = true; });
    }
    // Everything queued before this marker has been delivered once it runs.
    QObject marker;
    bool flushed = false;
    QMetaObject::invokeMethod(&marker, [&flushed] { flushed = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(flushed);
    QVERIFY(!called);
    QVERIFY(opener.opened().isEmpty());
}

QTEST_MAIN(TestExportService)
#include "tst_export_service.moc"
