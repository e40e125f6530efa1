/*
 * Checks the started application as a whole: page margins, first page, fonts, icons, style sheet
 * and the layout of the home page. initTestCase() builds and shows one application window before
 * the first test, and the tests share it, so one that changed it would affect those after it.
 * Several checks ask the theme helpers directly instead of going through the window.
 */
#include "polanica_app.h"
#include "screens/home_screen.h"
#include "theme/app_icons.h"
#include "theme/app_spacing.h"
#include "theme/app_theme.h"
#include "theme/app_typography.h"
#include "widgets/navigation_stack.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QScrollArea>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAppShell final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void pagePaddings();
    void appStartsOnHomeScreen();
    void bundledFontIsTheInterfaceFont();
    void everyNamedIconIsDelivered_data();
    void everyNamedIconIsDelivered();
    void styleSheetHasNoLooseTokens();
    void homeScreenHasItsControls();

private:
    // Built once in initTestCase() and freed with the test object, which QTEST_MAIN destroys
    // before its QApplication, as widgets require.
    std::unique_ptr<PolanicaApp> m_app;
};

void TestAppShell::initTestCase()
{
    m_app = std::make_unique<PolanicaApp>(QString::fromUtf8(POLANICA_TEST_ASSETS_DIR));
    m_app->resize(1280, 720);
    m_app->show();
}

void TestAppShell::pagePaddings()
{
    // No on-screen keyboard and no safe-area inset on a desktop window.
    const QMargins expected(20, 16, 20, 28);
    QCOMPARE(AppSpacing::pagePadding(), expected);
    QCOMPARE(AppSpacing::pagePaddingNoKeyboard(), expected);
}

void TestAppShell::appStartsOnHomeScreen()
{
    QCOMPARE(m_app->windowTitle(), u"ポラニカアプリ"_s);
    NavigationStack *stack = m_app->findChild<NavigationStack *>(u"navigationStack"_s);
    QVERIFY(stack);
    QCOMPARE(stack->depth(), 1);
    QVERIFY(qobject_cast<HomeScreen *>(stack->firstPage()));
    QVERIFY(stack->firstPage()->isVisible());
}

void TestAppShell::bundledFontIsTheInterfaceFont()
{
    QVERIFY(QFontDatabase::families().contains(AppTypography::fontFamily()));
    QVERIFY(QFontDatabase::isPrivateFamily(AppTypography::fontFamily())
            || QFontDatabase::families().contains(AppTypography::fontFamily()));
    // QFontInfo reports the font really picked, where QFont only repeats the family asked for, so
    // a silent fall back to another font is caught here.
    QCOMPARE(QFontInfo(QApplication::font()).family(), AppTypography::fontFamily());
    // Bold styles find the bundled bold face.
    QFont bold = AppTypography::font(AppTypography::titleMedium);
    QCOMPARE(QFontInfo(bold).family(), AppTypography::fontFamily());
    QCOMPARE(QFontInfo(bold).weight(), int(QFont::Bold));
}

void TestAppShell::everyNamedIconIsDelivered_data()
{
    QTest::addColumn<QString>("name");
    // An icon constant is tested only if it stands in this list.
    for (QStringView name : {AppIcons::arrowBack, AppIcons::expandMore, AppIcons::arrowDropDown, AppIcons::check,
                             AppIcons::close, AppIcons::homeOutlined, AppIcons::folderOpen, AppIcons::save,
                             AppIcons::attachFile, AppIcons::addPhotoAlternate, AppIcons::add, AppIcons::edit,
                             AppIcons::playArrow, AppIcons::deleteOutlined, AppIcons::refresh, AppIcons::openInNew,
                             AppIcons::description}) {
        QTest::newRow(name.toString().toUtf8().constData()) << name.toString();
    }
}

void TestAppShell::everyNamedIconIsDelivered()
{
    QFETCH(QString, name);
    QVERIFY2(AppIcons::exists(name), qPrintable(AppIcons::filePath(name)));
    // Drawn in the asked colour: some pixels of exactly that colour, none of another.
    const QImage image = AppIcons::pixmap(name, 24, QColor(0x00, 0x68, 0x79)).toImage();
    bool painted = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only fully opaque pixels are compared. Smoothed edges are partly transparent, and
            // their colour can be slightly off through rounding.
            if (pixel.alpha() == 255) {
                QCOMPARE(pixel.rgb(), QColor(0x00, 0x68, 0x79).rgb());
                painted = true;
            }
        }
    }
    // An empty picture would get through the loop without one comparison, so at least one opaque
    // pixel is required.
    QVERIFY(painted);
}

void TestAppShell::styleSheetHasNoLooseTokens()
{
    const QString sheet = AppTheme::styleSheet();
    // An @ left in the sheet means a token that was not replaced by its value. The colour looked
    // for next is the one the icon test draws with.
    QVERIFY(!sheet.contains(u'@'));
    QVERIFY(sheet.contains(u"#006879"_s));
}

void TestAppShell::homeScreenHasItsControls()
{
    HomeScreen *home = m_app->findChild<HomeScreen *>(u"homeScreen"_s);
    QVERIFY(home);
    QCOMPARE(home->findChild<QLabel *>(u"homeHeading"_s)->text(), u"ソラミネ"_s);
    QCOMPARE(home->findChild<QLabel *>(u"homeHouseIcon"_s)->accessibleName(), u"住まい"_s);
    auto *start = home->findChild<QPushButton *>(u"startInterviewButton"_s);
    auto *resume = home->findChild<QPushButton *>(u"resumeByPhoneButton"_s);
    auto *saved = home->findChild<QPushButton *>(u"openSavedAnswersButton"_s);
    QCOMPARE(start->text(), u"家づくりの希望を整理する"_s);
    QCOMPARE(resume->text(), u"電話番号の下4桁で再開"_s);
    QCOMPARE(saved->text(), u"保存した回答を見る・直す"_s);
    QVERIFY(!saved->icon().isNull());
    // Bars as wide as the page's column (centred, at most 760 of the 1240
    // inside the margins), at least 50 high: 14 above and below the label's
    // line.
    for (QPushButton *button : {start, resume, saved}) {
        // The label's line decides once it is taller than 22: a line of 20 gives 48 and the button
        // stays at 50, a line of 24 gives 52.
        QCOMPARE(button->height(), qMax(50, 28 + button->fontMetrics().height()));
        QCOMPARE(button->width(), PageScaffold::kMaxColumnWidth);
    }
    // Measured from the viewport, not the window, so that a scroll bar beside the column does not
    // upset the sum: a viewport of 1280 puts the heading at (1280 - 760) / 2 = 260.
    QCOMPARE(home->findChild<QLabel *>(u"homeHeading"_s)->mapTo(home, QPoint(0, 0)).x(),
             (home->scrollArea()->viewport()->width() - PageScaffold::kMaxColumnWidth) / 2);
}

QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
