#include "theme/font_directory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

using namespace Qt::StringLiterals;

namespace {

const std::string kFamily = "Noto Sans JP";

std::string utf8(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Copies the bundled fonts into a new folder `name` of `root`.
QString copyOfTheFonts(const QTemporaryDir &root, const QString &name)
{
    const QString folder = root.filePath(name);
    QDir().mkpath(folder);
    const QDir assets(QString::fromUtf8(POLANICA_TEST_ASSETS_DIR) + u"/fonts"_s);
    for (const QString &file : {u"NotoSansJP-Regular.ttf"_s, u"NotoSansJP-Bold.ttf"_s})
        QFile::copy(assets.filePath(file), QDir(folder).filePath(file));
    return folder;
}

// The files fontconfig lists for the bundled family, each as often as listed.
QStringList listedFiles()
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("Noto Sans JP"));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    QStringList files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.append(QFile::decodeName(reinterpret_cast<const char *>(file)));
    }
    files.sort();
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

} // namespace

class TestFontDirectory final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scannedOnceThenReadFromTheCache();
    void knownFamilyIsLeftToTheCaller();
    void missingFolderAddsNothing();

private:
    QTemporaryDir m_root;
    QString m_fonts;
    QString m_cache;
};

void TestFontDirectory::initTestCase()
{
    QVERIFY(m_root.isValid());
    // The system's configuration behind a cache folder of the test's own,
    // which comes first and so takes the cache that is written.
    m_cache = m_root.filePath(u"cache"_s);
    const QString config = m_root.filePath(u"fonts.conf"_s);
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n<cachedir>%1</cachedir>\n"
                              "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n</fontconfig>\n")
                   .arg(m_cache)
                   .toUtf8());
    file.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
    QVERIFY(FcInit());

    m_fonts = copyOfTheFonts(m_root, u"fonts with spaces 家"_s);
    QCOMPARE(QDir(m_fonts).entryList(QDir::Files).size(), 2);
}

void TestFontDirectory::scannedOnceThenReadFromTheCache()
{
    const QStringList expected{QDir(m_fonts).filePath(u"NotoSansJP-Bold.ttf"_s),
                               QDir(m_fonts).filePath(u"NotoSansJP-Regular.ttf"_s)};
    if (!listedFiles().isEmpty())
        QSKIP("Noto Sans JP is installed on this machine");

    QVERIFY(FontDirectory::addCached(utf8(m_fonts), kFamily));
    QCOMPARE(listedFiles(), expected);
    // The scan left a cache, in the test's cache folder, that a later start
    // reads instead of the files.
    FcChar8 *cacheFile = nullptr;
    FcCache *cache = FcDirCacheLoad(reinterpret_cast<const FcChar8 *>(utf8(m_fonts).c_str()), nullptr, &cacheFile);
    QVERIFY(cache);
    QCOMPARE(FcCacheNumFont(cache), 2);
    FcDirCacheUnload(cache);
    QVERIFY(cacheFile);
    const QString cachePath = QFile::decodeName(reinterpret_cast<const char *>(cacheFile));
    FcStrFree(cacheFile);
    QVERIFY2(cachePath.startsWith(m_cache), qPrintable(cachePath));

    // Asked again (every new root view asks), nothing is added twice.
    QVERIFY(FontDirectory::addCached(utf8(m_fonts), kFamily));
    QCOMPARE(listedFiles(), expected);
}

void TestFontDirectory::knownFamilyIsLeftToTheCaller()
{
    // Known already (above, or installed): another folder with the family is
    // not added, so that the caller's own registration decides.
    const QStringList before = listedFiles();
    QVERIFY(!before.isEmpty());
    QVERIFY(!FontDirectory::addCached(utf8(copyOfTheFonts(m_root, u"second"_s)), kFamily));
    QCOMPARE(listedFiles(), before);
}

void TestFontDirectory::missingFolderAddsNothing()
{
    const QStringList before = listedFiles();
    QVERIFY(!FontDirectory::addCached(utf8(m_root.filePath(u"missing"_s)), "No Such Family"));
    QCOMPARE(listedFiles(), before);
}

QTEST_GUILESS_MAIN(TestFontDirectory)
#include "tst_font_directory.moc"
