/*
 * Checks the PDF export by reading real documents back: a record goes through ExportService, the
 * poppler command line tools extract text and font lists from the bytes, and these are compared
 * with what the record held. Tests of content build synchronously through build(); tests of the
 * export wait for the callback and put fakes in place of the file dialog and the file opener.
 * bodyText() is the shared reading step, which drops white space and page footers so that text can
 * be compared across line and page breaks. init() runs before each test and skips it when the
 * tools are not installed.
 */
#include "models/export_formatters.h"
#include "models/hearing_form_data.h"
#include "models/hearing_review_helper.h"
#include "models/saved_hearing.h"
#include "services/export_error.h"
#include "services/export_service.h"
#include "services/pdf/customer_pdf_content.h"
#include "services/pdf/pdf_fonts.h"
#include "support/await_callback.h"
#include "support/fake_file_dialog_service.h"
#include "support/fake_file_opener.h"
#include "support/pdf_tools.h"
#include "support/test_data.h"
#include "utils/json.h"
#include "utils/text_util.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using TestData::assetsDir;
using TestData::sample;

namespace {

// Month, day, hour and minute are all single digits, so the expected texts pin down the padding:
// the document prints 2026年3月7日 09:05, with the time padded and the date not.
const LocalDateTime kCreatedAt(QDate(2026, 3, 7), 9, 5);

// A record with nothing filled in, not even the plan type the record starts
// with.
HearingFormData emptyRecord()
{
    // Inside the test class this function must be called as ::emptyRecord(), because the test
    // method of the same name hides it.
    HearingFormData record;
    record.planType.clear();
    return record;
}

// Builds on the calling thread and returns the bytes. A failure comes out as a thrown ExportError
// rather than as a StoreResult.
QByteArray build(const HearingFormData &record, const QString &name = u"山田 太郎"_s)
{
    // Building alone asks for no path and opens nothing, so the service gets neither a dialog nor
    // an opener here.
    return ExportService(assetsDir(), nullptr, nullptr).buildPdfNow(kCreatedAt, name, record);
}

// Exports `record` and waits for the answer; nullopt when none came.
std::optional<StoreResult<bool>> exportAndWait(ExportService &service, const HearingFormData &record,
                                               const QString &name = u"山田"_s,
                                               const LocalDateTime &createdAt = kCreatedAt)
{
    // awaitCallback supplies both the context object and the callback. The locals are captured by
    // reference, which holds because the wait ends before this function returns.
    return awaitCallback<StoreResult<bool>>([&](QObject *context, auto done) {
        service.exportPdf(createdAt, name, record, context, done);
    });
}

// The document's text without white space and without the page footers,
// after checking that every page ends with its footer "n / N".
QString bodyText(const QByteArray &pdf)
{
    // The footer is checked page by page, since the page count is known only once the whole
    // document has been split.
    const QStringList pages = PdfTools::pageTexts(pdf);
    QString body;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QString page = PdfTools::squeezed(pages.at(i));
        // White space is already gone from the page, so the footer "2 / 3" is looked for as "2/3".
        const QString footer = QString::number(i + 1) + u'/' + QString::number(pages.size());
        if (!page.endsWith(footer)) {
            // A missing footer gives an empty text. Callers compare with, or search for, text that
            // is not empty, so this makes their test fail.
            qWarning("page %lld does not end with its footer", qlonglong(i + 1));
            return {};
        }
        // Taking the footer off joins the pages directly, so a passage that runs over a page break
        // is still found as one piece.
        page.chop(footer.size());
        body += page;
    }
    return body;
}

// The text a list of rows should leave in the document: each label directly followed by its value,
// without white space. A blank value counts as the unanswered text, so a row with a label never
// stands alone.
QString keyValues(const Rows &rows)
{
    QString text;
    for (const Row &row : rows)
        text += row.label + (TextUtil::isBlank(row.value) ? QString::fromUtf16(kUnansweredText) : row.value);
    return PdfTools::squeezed(text);
}

// A section without rows is expected to leave no trace, not even its title.
QString section(const QString &title, const Rows &rows)
{
    return rows.isEmpty() ? QString() : PdfTools::squeezed(title) + keyValues(rows);
}

// What pdftotext reads between two texts of the document, line breaks left
// out: a value as a reader copies it out.
QString copiedBetween(const QString &text, const QString &from, const QString &to)
{
    // Both markers normally include the line break next to the value, so spaces at the value's
    // start or end stay part of the result. The end marker is searched only after the start
    // marker, so an earlier occurrence of it is ignored.
    const qsizetype start = text.indexOf(from);
    const qsizetype end = text.indexOf(to, start + from.size());
    if (start < 0 || end < 0)
        return u"<not found>"_s;
    // For "お名前\n山田\n作成日" with the markers "お名前\n" and "\n作成日" this gives "山田". A value wrapped
    // over lines loses only the line breaks, while spaces at the breaks stay and are compared.
    QString copied = text.mid(start + from.size(), end - start - from.size());
    copied.remove(u'\n');
    return copied;
}

// The two closing sections, which even an empty record prints: the review items one after the
// other, then the memo title, which is the last text before the footer.
QString endOfDocument(const HearingFormData &record)
{
    return u"これから考えたいこと"_s + PdfTools::squeezed(HearingReviewHelper::buildSelfReviewItems(record).join(QString()))
           + u"家づくりメモ"_s;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row.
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
    void fontFilesAreReadForEveryDocument();
    void callerGoneMeansNoCallback();
    void recordIsReadBeforeTheCallReturns();
    void documentsBuiltAtOnce();
};

void TestExportService::init()
{
    // A skip in init() leaves out the test about to run, so without the tools the whole suite is
    // reported as skipped rather than failed.
    if (!PdfTools::available())
        QSKIP("poppler-utils (pdftotext, pdffonts) are not installed");
}

void TestExportService::emptyRecord_data()
{
    // The column names must match the names given to QFETCH in the test.
    QTest::addColumn<bool>("siteMissing");
    QTest::addColumn<QString>("expected");
    // Spelled out here instead of being taken from HearingReviewHelper, so that the wording and
    // order for an empty record are checked too.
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
    // The record starts out empty, so the site flag is the only thing that differs between the
    // rows.
    HearingFormData record = ::emptyRecord();
    record.projectSiteMissing = siteMissing;
    // The name consists of two spaces: white space alone has to be shown as 未入力, just like no
    // name.
    const QByteArray pdf = build(record, u"  "_s);
    QCOMPARE(PdfTools::pageTexts(pdf).size(), 1);
    QCOMPARE(bodyText(pdf), expected);
}

void TestExportService::fullRecordTextComesBackExactly()
{
    const HearingFormData record = sample(u"saved_hearing_full.json"_s);
    const QByteArray pdf = build(record);
    // Put together in the order the document must print: title, header rows, the sections, then
    // the closing part. Because the whole body is compared, a missing, repeated or misplaced row
    // fails as well as a wrong one.
    const QString expected =
        u"ソラミネ"_s
        + keyValues({{u"お名前"_s, u"山田 太郎"_s},
                     {u"作成日"_s, u"2026年3月7日 09:05"_s},
                     {u"計画地"_s, u"神奈川県鎌倉市山ノ内1000番地"_s}})
        + section(u"楽しみな暮らし・ご家族の趣味"_s, ExportFormatters::lifestylePdfPairs(record))
        + section(u"基本情報"_s, CustomerPdfContent::visibleRows(TestData::pdfRows(record, u"基本情報")))
        + section(u"計画概要"_s, CustomerPdfContent::visibleRows(TestData::pdfRows(record, u"計画概要")))
        + section(u"土地について"_s, CustomerPdfContent::visibleRows(TestData::pdfRows(record, u"土地について")))
        + section(u"住まいへの希望"_s, CustomerPdfContent::visibleRows(TestData::pdfRows(record, u"住まいへの希望")))
        + endOfDocument(record);
    // Sanity: the sample has every section and the story runs over 300 code points.
    QVERIFY(expected.contains(u"新しい家での一日（続き）"_s));
    // section() gives nothing for empty rows, so without these checks a sample that had lost its
    // data could still compare equal.
    QVERIFY(expected.contains(u"住まいへの希望"_s));
    QCOMPARE(bodyText(pdf), expected);
}

void TestExportService::charactersComeBackExactly_data()
{
    QTest::addColumn<QString>("typed");
    // Kept apart from the typed text because the two differ for control characters, which must
    // disappear from the copy.
    QTest::addColumn<QString>("copied");
    const auto same = [](const char16_t *text) { return QString::fromUtf16(text); };
    const QStringList asTyped{
        // Digits and signs in Latin runs, which the font sets with glyphs of
        // their own.
        same(u"taro1985@example.jp"), same(u"2LDK"), same(u"LDK20畳"), same(u"Room 101"),
        same(u"3,500万円、30〜35坪、2027年4月…"),
        // Spaces of every kind and width, as many as were typed.
        same(u"a b  c   d"), same(u"山田　花子　　太郎"), same(u"  leading and trailing  "),
        same(u"tab\tand\t\ttabs"), same(u"no\u00A0break"),
        // Beyond the Basic Multilingual Plane, and variation sequences.
        same(u"𠮷田さん"), same(u"𩸽と𡈽"), same(u"葛\U000E0100飾区の葛城"),
        // Characters that share a glyph with another.
        same(u"⼭と山、⼀と一"), same(u"・と‧"), same(u"／と∕"), same(u"3〜5年と3～5年"),
        same(u"配偶者・パートナー／静かな環境"),
        same(u"‘single’ “double”"), same(u"office file fluffy"), same(u"髙橋 﨑 渡邊"), same(u"ｻﾝﾌﾟﾙ ﾃﾞｽ"),
        same(u"A-B‐C–D—E―F"), same(u"①②③"),
        // Emoji, from the bundled emoji font: with modifiers, sequences,
        // flags and keycaps, beside every kind of space.
        same(u"山田 太郎🏠"), same(u"絵文字😀と👨‍👩‍👧"), same(u"👍🏽 🧑🏻‍💻 🏳️‍🌈  🇯🇵🇺🇸"), same(u"1️⃣#️⃣ ❤️と♥"),
        same(u"家　🏠　家	😊	です"),
        // In no bundled font: drawn as empty boxes, copied out as typed.
        same(u"한국어 안녕"),
    };
    // The text doubles as the name of its row, so a failure shows which characters were affected.
    for (const QString &text : asTyped)
        QTest::newRow(qPrintable(text)) << text << text;
    // Control characters are neither drawn nor copied.
    QTest::newRow("control characters") << u"bell\u0007 and escape\u001B here"_s << u"bell and escape here"_s;
    // A value over several lines: the white space at each break is copied.
    const QString wrapped = u"Room 101 is next to the LDK20畳 of 2LDK, mail taro1985@example.jp "_s.repeated(2);
    // The text ends in a space, so two copies have one space between them and one at the end. The
    // name in the header keeps that last space, and the memo row loses it.
    QTest::newRow("wrapped over several lines") << wrapped << wrapped;
    // Justified Japanese lines gain no spaces between their characters.
    const QString prose = u"「ちょっと（かなり）長めの文章」です。2027年4月に入居、LDK20畳で、予算は3,500万円、"
                          u"敷地は30〜35坪を考えています。ウォークインクローゼット（約3畳）もほしい。"_s;
    QTest::newRow("justified japanese") << prose << prose;
}

void TestExportService::charactersComeBackExactly()
{
    QFETCH(QString, typed);
    QFETCH(QString, copied);
    HearingFormData record = ::emptyRecord();
    record.otherMemo = typed;
    // The same text goes in as the name and as the memo, so one document covers a value that is
    // printed as passed and one that is trimmed.
    const QStringList pages = PdfTools::pageTexts(build(record, typed));
    // Both values are then looked up on the first page only, which needs the document to fit on
    // one.
    QCOMPARE(pages.size(), 1);
    // Once as the name in the header, as passed, once as the memo row, whose
    // value is trimmed.
    QCOMPARE(copiedBetween(pages.first(), u"お名前\n"_s, u"\n作成日"_s), copied);
    // The expectation is trimmed as the memo row is: "  leading and trailing  " must come back
    // without its outer spaces but with the inner ones untouched.
    QCOMPARE(copiedBetween(pages.first(), u"その他メモ\n"_s, u"\nこれから考えたいこと"_s), TextUtil::trimmed(copied));
}

void TestExportService::bothFontsEmbeddedAsSubsets()
{
    const QList<PdfTools::Font> fonts = PdfTools::fonts(build(sample(u"saved_hearing_full.json"_s)));
    QVERIFY(!fonts.isEmpty());
    QSet<QString> names;
    for (const PdfTools::Font &font : fonts) {
        // The unicode flag means that the font carries a map from glyphs back to characters, which
        // readers need to copy text out.
        QVERIFY2(font.embedded && font.subset && font.unicode, qPrintable(font.name));
        QVERIFY2(font.type.contains(u"TrueType"_s), qPrintable(font.type));
        // A subset font's name has a tag of six letters and a plus sign in front, as in
        // ABCDEF+NotoSansJP-Bold. The plus is therefore at index 6 and the real name starts at 7.
        QCOMPARE(font.name.indexOf(u'+'), 6);
        names.insert(font.name.mid(7));
    }
    // A set is compared, so it does not matter in which order the fonts are listed or whether one
    // is listed twice. This record must not bring in the emoji font.
    QCOMPARE(names, (QSet<QString>{u"NotoSansJP-Bold"_s, u"NotoSansJP-Regular"_s}));

    // Emoji bring the emoji font, and nothing else.
    HearingFormData record = sample(u"saved_hearing_full.json"_s);
    // Only the memo changes from the first half of the test, so any additional font comes from
    // these two emoji.
    record.otherMemo = u"映画🎬と😊"_s;
    names.clear();
    for (const PdfTools::Font &font : PdfTools::fonts(build(record))) {
        QVERIFY2(font.embedded && font.subset, qPrintable(font.name));
        names.insert(font.name.mid(7));
    }
    QCOMPARE(names, (QSet<QString>{u"NotoSansJP-Bold"_s, u"NotoSansJP-Regular"_s, u"NotoEmoji-Regular"_s}));
}

void TestExportService::longStoryRunsOverSeveralPages()
{
    HearingFormData record = sample(u"saved_hearing_full.json"_s);
    QString story;
    // The sentence has 30 characters, so the loop stops after 100 rounds at exactly 3000.
    while (story.size() < 3000)
        story += u"休日は家族で庭の畑を手入れし、夕方はウッドデッキで本を読む。"_s;
    record.lifestyleReflection.editStory(story);
    const QByteArray pdf = build(record);
    const QStringList pages = PdfTools::pageTexts(pdf);
    QVERIFY(pages.size() >= 4);
    const QString body = bodyText(pdf); // checks every footer
    // Each piece of 300 code points has to appear unbroken, even where the page changes in the
    // middle of it. An empty body, returned for a bad footer, fails here too.
    for (const QString &piece : TextUtil::splitByCodePoints(story, 300))
        QVERIFY(body.contains(PdfTools::squeezed(piece)));
    // The division rounds up: (3000 + 299) / 300 gives 10 pieces. The first stands under the plain
    // title and the other 9 under the continued one. size() counts UTF-16 units, which equal code
    // points here because the sentence has no surrogate pairs.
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
    // A date with two digits in each part, unlike kCreatedAt, and the last minute of the year, so
    // a shift in time would change the date in the file name.
    const LocalDateTime createdAt(QDate(2026, 12, 31), 23, 59);

    const auto result = exportAndWait(service, record, u"佐藤/花子"_s, createdAt);
    // An empty optional means that no callback came in time, so this must hold before the result
    // is read.
    QVERIFY(result);
    QCOMPARE(result->value(), true);

    QCOMPARE(dialogs.requests().size(), 1);
    // The slash cannot stand in a file name, so 佐藤/花子 is suggested as 佐藤_花子. The document itself
    // keeps the slash, as checked below.
    QCOMPARE(dialogs.requests().first().suggestedName, u"ソラミネ_佐藤_花子_20261231.pdf"_s);
    QCOMPARE(dialogs.requests().first().filter.label, u"PDF"_s);
    QCOMPARE(dialogs.requests().first().filter.extensions, QStringList{u"pdf"_s});
    QCOMPARE(opener.opened(), QStringList{path});

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QStringList pages = PdfTools::pageTexts(written.readAll());
    QVERIFY(!pages.isEmpty());
    // Whole lines of the unsqueezed text are compared, so the name must stand on a line of its own
    // and the space before the time must be there.
    QVERIFY(pages.first().split(u'\n').contains(u"佐藤/花子"_s));
    QVERIFY(pages.first().split(u'\n').contains(u"2026年12月31日 23:59"_s));
}

void TestExportService::cancelWritesNothing()
{
    QTemporaryDir dir;
    FakeFileDialogService dialogs;
    // No path is how the dialog reports that the user cancelled.
    dialogs.answerWith(std::nullopt);
    FakeFileOpener opener;
    ExportService service(assetsDir(), &dialogs, &opener);
    const HearingFormData record = ::emptyRecord();

    const auto result = exportAndWait(service, record);
    QVERIFY(result);
    // Cancelling is a success with the value false, not an error, so a caller can tell it from a
    // failed write.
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
        // The old content is long and easy to recognise. If a shorter document were written over
        // it without truncation, leftover x bytes would break the checks of the ending and of
        // "xxxx" below.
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
    // Trimmed first because a line break may follow the end marker.
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QVERIFY(!bytes.contains("xxxx"));
    // The folder holds the target and nothing else, so no helper file stays behind after the
    // replacement.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"existing.pdf"_s});
}

void TestExportService::writeFailureIsReported()
{
    QTemporaryDir dir;
    FakeFileDialogService dialogs;
    // The parent folder does not exist, so the document gets built and the path chosen, and only
    // the write fails.
    dialogs.answerWith(dir.filePath(u"no such folder/out.pdf"_s));
    FakeFileOpener opener;
    ExportService service(assetsDir(), &dialogs, &opener);
    const HearingFormData record = ::emptyRecord();

    const auto result = exportAndWait(service, record);
    QVERIFY(result);
    // A failed write arrives as an ExportError with a message in the result. It must be neither
    // the false of a cancelled dialog nor an exception.
    QVERIFY(result->failedWith<ExportError>());
    QVERIFY(!result->errorMessage().isEmpty());
    QVERIFY(opener.opened().isEmpty());
}

void TestExportService::missingFontIsAnError_data()
{
    // Lists the files that are copied into the assets folder; whatever a row leaves out is the
    // font under test.
    QTest::addColumn<QStringList>("present");
    const QString regular = PdfFonts::kRegularFile.toString();
    const QString bold = PdfFonts::kBoldFile.toString();
    const QString emojiRegular = PdfFonts::kEmojiRegularFile.toString();
    const QString emojiBold = PdfFonts::kEmojiBoldFile.toString();
    QTest::newRow("no fonts") << QStringList();
    QTest::newRow("no bold font") << QStringList{regular, emojiRegular, emojiBold};
    QTest::newRow("no regular font") << QStringList{bold, emojiRegular, emojiBold};
    // The record has no emoji in it, and the emoji fonts are still required: all four files must
    // be present for any document.
    QTest::newRow("no emoji font") << QStringList{regular, bold};
    QTest::newRow("no bold emoji font") << QStringList{regular, bold, emojiRegular};
}

void TestExportService::missingFontIsAnError()
{
    QFETCH(QStringList, present);
    QTemporaryDir assets;
    // QFile::copy does not create folders, so both have to exist before the files are copied.
    QVERIFY(QDir(assets.path()).mkpath(u"fonts"_s));
    QVERIFY(QDir(assets.path()).mkpath(u"emoji"_s));
    for (const QString &file : std::as_const(present))
        QVERIFY(QFile::copy(assetsDir() + u'/' + file, assets.filePath(file)));
    FakeFileDialogService dialogs;
    dialogs.answerWith(QDir::temp().filePath(u"never-written.pdf"_s));
    FakeFileOpener opener;
    ExportService service(assets.path(), &dialogs, &opener);
    const HearingFormData record = ::emptyRecord();

    // The build is tried on its own and then as part of an export, since both have to report the
    // missing font through their callback.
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

void TestExportService::fontFilesAreReadForEveryDocument()
{
    QTemporaryDir assets;
    QVERIFY(QDir(assets.path()).mkpath(u"fonts"_s));
    const QString regular = assets.filePath(u"fonts/NotoSansJP-Regular.ttf"_s);
    QVERIFY(QFile::copy(assetsDir() + u"/fonts/NotoSansJP-Regular.ttf"_s, regular));
    QVERIFY(QFile::copy(assetsDir() + u"/fonts/NotoSansJP-Bold.ttf"_s, assets.filePath(u"fonts/NotoSansJP-Bold.ttf"_s)));
    QVERIFY(QDir(assets.path()).mkpath(u"emoji"_s));
    for (const QStringView emoji : {PdfFonts::kEmojiRegularFile, PdfFonts::kEmojiBoldFile})
        QVERIFY(QFile::copy(assetsDir() + u'/' + emoji.toString(), assets.filePath(emoji.toString())));
    // One service serves both builds, so anything it kept from the first would show in the second.
    const ExportService service(assets.path(), nullptr, nullptr);
    QVERIFY(service.buildPdfNow(kCreatedAt, u"山田"_s, ::emptyRecord()).startsWith("%PDF-"));

    // The same size, other bytes: not a font any more.
    QFile file(regular);
    // ReadWrite keeps the existing content, so the write below replaces just the first 64 bytes
    // and the size stays the same. WriteOnly would truncate the file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.write(QByteArray(64, 'x')) == 64);
    // Closing flushes the bytes to disk, where the next build reads them.
    file.close();
    QVERIFY_THROWS_EXCEPTION(ExportError, service.buildPdfNow(kCreatedAt, u"山田"_s, ::emptyRecord()));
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
        // The page is the context of the callback and dies at the end of this block, right after
        // the call returned. The flag lives outside the block, so a late callback could still set
        // it.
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

void TestExportService::recordIsReadBeforeTheCallReturns()
{
    // The document is built on a worker: what the record holds after the
    // call must not reach it.
    ExportService service(assetsDir(), nullptr, nullptr);
    // Held on the heap so that the record can be destroyed while the document may still be in the
    // making.
    auto record = std::make_unique<HearingFormData>(::emptyRecord());
    record->otherMemo = u"呼んだときのメモ"_s;
    std::optional<StoreResult<QByteArray>> built;
    QObject context;
    service.buildPdf(kCreatedAt, u"山田"_s, *record, &context,
                     [&built](StoreResult<QByteArray> result) { built.emplace(std::move(result)); });
    record->otherMemo = u"あとで変えたメモ"_s;
    record.reset();
    QVERIFY(!built); // never answered before the event loop runs
    // The macro runs the event loop while it waits, and that is what lets the answer be delivered
    // to this thread.
    QTRY_VERIFY_WITH_TIMEOUT(built.has_value(), 10'000);
    const QString body = bodyText(built->value());
    QVERIFY(body.contains(u"呼んだときのメモ"_s));
    QVERIFY(!body.contains(u"あとで変えたメモ"_s));
}

void TestExportService::documentsBuiltAtOnce()
{
    // Workers share the fonts: documents built at the same time come out
    // whole and alike.
    ExportService service(assetsDir(), nullptr, nullptr);
    const HearingFormData record = sample(u"saved_hearing_full.json"_s);
    // Sized once and never resized: each callback holds a reference to its slot, which a
    // reallocation would leave dangling.
    std::vector<std::optional<StoreResult<QByteArray>>> built(4);
    QObject context;
    for (auto &slot : built)
        service.buildPdf(kCreatedAt, u"山田 太郎"_s, record, &context,
                         [&slot](StoreResult<QByteArray> result) { slot.emplace(std::move(result)); });
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(built.begin(), built.end(), [](const auto &slot) { return slot.has_value(); }),
                             30'000);
    // The reference is built alone after the others have finished. It uses the same name, date and
    // record, so the texts must be equal.
    const QString expected = bodyText(build(record));
    // bodyText() returns an empty text on a bad footer, and two empty texts would compare equal.
    QVERIFY(!expected.isEmpty());
    for (const auto &slot : built)
        QCOMPARE(bodyText(slot->value()), expected);
}

// Supplies main() with an application object. The moc output is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestExportService)
#include "tst_export_service.moc"
