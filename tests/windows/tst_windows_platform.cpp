// What only Windows has: the program file's resources (icon, manifest with
// DPI awareness, version block), the per-user data folder under %APPDATA%,
// the app colour mode read from the registry for the title bar, and the
// bundled fonts registered through Qt rather than fontconfig.

#include "native_host.h"
#include "services/sqlite_preferences_store.h"
#include "theme/app_theme.h"
#include "theme/app_typography.h"

#include <QDir>
#include <QFontDatabase>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTest>

#include <windows.h>

#include <dwmapi.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Relative to HKEY_CURRENT_USER. The value AppsUseLightTheme in it is 0 for dark apps and 1 for
// light ones.
const wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Lets a unique_ptr free the module on each way out of a test, also when a failed check returns
// early. A null module from a failed load is not passed to it.
struct ModuleCloser
{
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleCloser>;

// Finds, loads and locks a resource, then copies its bytes, so the result stays valid after the
// module is freed. A missing resource gives an empty array. Windows wants the name before the
// type, the reverse of this function's parameters.
QByteArray resourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name)
{
    const HRSRC info = FindResourceW(module, name, type);
    if (!info)
        return {};
    const HGLOBAL loaded = LoadResource(module, info);
    const auto *data = static_cast<const char *>(LockResource(loaded));
    return data ? QByteArray(data, qsizetype(SizeofResource(module, info))) : QByteArray();
}

// Reads one text from the string table 041104b0 of a version block; a name that is not in that
// table gives an empty string.
QString versionString(const QByteArray &block, const QString &name)
{
    void *value = nullptr;
    UINT length = 0;
    const std::wstring path = QString(u"\\StringFileInfo\\041104b0\\"_s + name).toStdWString();
    if (!VerQueryValueW(block.constData(), path.c_str(), &value, &length) || length == 0)
        return {};
    return QString::fromWCharArray(static_cast<const wchar_t *>(value), int(length) - 1);
}

// Writes the setting, or removes it when there is no value, which is the state of an account that
// has none. The test uses it to set up a case and to put the user's own setting back.
void setAppsUseLightTheme(std::optional<DWORD> value)
{
    if (value) {
        QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", REG_DWORD, &*value,
                                 sizeof(DWORD)),
                 LONG(ERROR_SUCCESS));
    } else {
        // The result is not checked, since the value may be absent already.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme");
    }
}

} // namespace

class TestWindowsPlatform final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programResources();
    void dataFolderIsTheUsersRoamingAppData();
    void titleBarFollowsTheAppColourMode_data();
    void titleBarFollowsTheAppColourMode();
    void bundledFontsAreRegisteredThroughQt();
    void everyWidgetDrawsInTheBundledFont();
};

void TestWindowsPlatform::programResources()
{
    // Maps the program as data for reading its resources; none of its code runs.
    const Module program(LoadLibraryExW(QString::fromUtf8(POLANICA_PROGRAM_FILE).toStdWString().c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    QVERIFY2(program, POLANICA_PROGRAM_FILE);

    // Icon group 101 in seven sizes.
    const QByteArray iconGroup = resourceBytes(program.get(), RT_GROUP_ICON, MAKEINTRESOURCEW(101));
    // The group starts with three 16-bit words, 6 bytes, and the third is the number of images.
    // The size check has to come before header[2] is read.
    QVERIFY(iconGroup.size() >= 6);
    const auto *header = reinterpret_cast<const WORD *>(iconGroup.constData());
    QCOMPARE(int(header[2]), 7);

    // asInvoker, PerMonitorV2 and Windows 10 in the manifest.
    const QByteArray manifest = resourceBytes(program.get(), RT_MANIFEST, MAKEINTRESOURCEW(1));
    // A plain search in the bytes of the manifest, so the attribute must be written with exactly
    // these quotes and no blanks around the equals sign.
    QVERIFY(manifest.contains(R"(level="asInvoker")"));
    QVERIFY(manifest.contains("PerMonitorV2"));
    QVERIFY(manifest.contains("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"));

    // VerQueryValueW hands out pointers into this array, so it must outlive `fixed` and the
    // lookups below.
    const QByteArray version = resourceBytes(program.get(), RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO));
    QVERIFY(!version.isEmpty());
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    QVERIFY(VerQueryValueW(version.constData(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    // Two 16-bit numbers share each DWORD, the higher one first: 0 and 2 here, 3 and 5 in the
    // next, together 0.2.3.5.
    QCOMPARE(fixed->dwFileVersionMS, DWORD((0 << 16) | 2));
    QCOMPARE(fixed->dwFileVersionLS, DWORD((3 << 16) | 5));
    QCOMPARE(versionString(version, u"FileVersion"_s), u"0.2.3.5"_s);
    // The product version sets the last number off with a plus sign, unlike the file version.
    QCOMPARE(versionString(version, u"ProductVersion"_s), u"0.2.3+5"_s);
    QCOMPARE(versionString(version, u"ProductName"_s), u"ポラニカアプリ"_s);
}

void TestWindowsPlatform::dataFolderIsTheUsersRoamingAppData()
{
    // Set before the path is asked for: both names are folders in the expected result.
    QCoreApplication::setOrganizationName(u"Soramine"_s);
    QCoreApplication::setApplicationName(u"Polanica"_s);
    // The variable holds backslashes while the expected path is written with slashes, so it is
    // converted before the comparison.
    const QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    QVERIFY(!appData.isEmpty());
    QCOMPARE(SqlitePreferencesStore::defaultPath(), appData + u"/Soramine/Polanica/preferences.sqlite3"_s);
}

// The second column is the expected return value, not the colour: a light setting counts as
// applied just like a dark one, and only a missing setting gives false.
void TestWindowsPlatform::titleBarFollowsTheAppColourMode_data()
{
    QTest::addColumn<std::optional<DWORD>>("appsUseLightTheme");
    QTest::addColumn<bool>("applied");

    QTest::newRow("dark apps") << std::optional<DWORD>(0) << true;
    QTest::newRow("light apps") << std::optional<DWORD>(1) << true;
    QTest::newRow("no setting: the system's default stays") << std::optional<DWORD>() << false;
}

// Changes the real setting of the current user for the length of a row, so the old state is read
// first and put back at the end.
void TestWindowsPlatform::titleBarFollowsTheAppColourMode()
{
    QFETCH(std::optional<DWORD>, appsUseLightTheme);
    QFETCH(bool, applied);

    DWORD saved = 0;
    DWORD size = sizeof(saved);
    // Success means that the value exists as a DWORD and `saved` holds it. Otherwise the state to
    // go back to is "no value".
    const bool hadValue = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                                       nullptr, &saved, &size) == ERROR_SUCCESS;
    // Set up before the first change, so the setting returns even if a check below fails.
    const auto restore = qScopeGuard([&] { setAppsUseLightTheme(hadValue ? std::optional<DWORD>(saved) : std::nullopt); });
    setAppsUseLightTheme(appsUseLightTheme);

    // STATIC is a class Windows brings along, so none has to be registered. The overlapped style
    // gives the window a title bar, and without WS_VISIBLE it stays hidden.
    const HWND window = CreateWindowExW(0, L"STATIC", L"title bar", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    QVERIFY(window);
    // Guards run in reverse order: the window goes first, then the registry value is restored.
    const auto destroy = qScopeGuard([window] { DestroyWindow(window); });
    QCOMPARE(NativeHost::applyTitleBarTheme(reinterpret_cast<NativeHost::WindowHandle>(window)), applied);
}

void TestWindowsPlatform::bundledFontsAreRegisteredThroughQt()
{
    QVERIFY(AppTheme::registerAssets(QStringLiteral(POLANICA_TEST_ASSETS_DIR)));
    // Asks for the styles by family name, so this also proves that the name the theme uses matches
    // the registered files. Both weights must be there, or Qt would have to imitate the bold one.
    const QStringList styles = QFontDatabase::styles(AppTypography::fontFamily());
    QVERIFY2(styles.contains(u"Regular"_s) && styles.contains(u"Bold"_s), qPrintable(styles.join(u", "_s)));
}

// The Windows platform gives item views, menus, tooltips and message boxes
// the system's UI font; the theme's font must win over it there too.
void TestWindowsPlatform::everyWidgetDrawsInTheBundledFont()
{
    AppTheme::registerAssets(QStringLiteral(POLANICA_TEST_ASSETS_DIR));
    // Follows the registration, so the family is known to Qt when the theme asks for it.
    AppTheme::apply(*qApp);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new QTableWidget(2, 2, &window);
    table->setObjectName(u"savedAnswersTable"_s);
    table->setItem(0, 0, new QTableWidgetItem(u"090-1234-5678"_s));
    layout->addWidget(table);
    auto *label = new QLabel(u"2025年3月7日 09:00"_s, &window);
    layout->addWidget(label);
    auto *menu = new QMenu(&window);
    window.show();
    // Widgets are polished when first shown, and that may still change their fonts, so they are
    // read after this.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString family = AppTypography::fontFamily();
    // The viewport is listed beside its table because it is a widget of its own and can have a
    // different font.
    for (const QWidget *widget : {static_cast<const QWidget *>(table), static_cast<const QWidget *>(table->viewport()),
                                  static_cast<const QWidget *>(label), static_cast<const QWidget *>(menu)}) {
        // QFontInfo tells which font was really matched; the widget's font alone would repeat the
        // requested family even if it were missing.
        QVERIFY2(QFontInfo(widget->font()).family() == family,
                 qPrintable(QString::fromLatin1(widget->metaObject()->className()) + u": "_s + widget->font().toString() + u" -> "_s
                            + QFontInfo(widget->font()).family()));
    }
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    QCOMPARE(QFontInfo(option.font).family(), family);
}

QTEST_MAIN(TestWindowsPlatform)
#include "tst_windows_platform.moc"
