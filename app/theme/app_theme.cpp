/*
 * Builds the look of the whole application from the colour roles and the type scale, and makes the
 * bundled fonts available to Qt. Small helpers turn colours and sizes into style sheet text,
 * styleTokens() pairs that text with the @role names, and styleSheet() substitutes it into the
 * template. palette() draws on the same roles for whatever is painted without the sheet. apply()
 * installs all of it on the application; registerAssets() belongs before it, because the font set
 * there is looked up by family name.
 */
#include "app_theme.h"

#include "app_colors.h"
#include "app_icons.h"
#include "app_style.h"
#include "app_typography.h"
#include "font_directory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Writes a colour in the two notations the sheet uses. The alpha goes out on a scale of 0 to 255,
// like the literal rgba(255, 255, 255, 20) in the template, not as a fraction.
QString cssColor(const QColor &color)
{
    // HexRgb drops the alpha, so this short form is kept for fully opaque colours; a translucent
    // one would turn solid here.
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Relies on withOpacity() yielding a QColor, which selects the overload above. A bare QRgb would
// select this function again, through its default opacity, and recurse without end.
QString cssColor(QRgb role, qreal opacity = 1.0)
{
    return cssColor(AppColors::withOpacity(role, opacity));
}

// `base` with a state layer of `layer` at `opacity` on top, as one opaque colour.
QString stateLayer(QRgb base, QRgb layer, qreal opacity)
{
    // Both roles are taken as opaque: just their red, green and blue enter the mix, and the result
    // has no alpha of its own.
    const QColor b = AppColors::color(base);
    const QColor l = AppColors::color(layer);
    // Linear blend of one channel, rounded to the nearest integer. With x = 100, y = 200 and an
    // opacity of 0.08 it gives 92 + 16 = 108. An opacity of 0 returns the base, 1 the layer.
    const auto mix = [opacity](int x, int y) { return qRound(x * (1.0 - opacity) + y * opacity); };
    return cssColor(QColor(mix(b.red(), l.red()), mix(b.green(), l.green()), mix(b.blue(), l.blue())));
}

// Style sheet lengths need their unit: the button size of 16 becomes "16px". Weights are plain
// numbers and don't come through here.
QString px(int value)
{
    return QString::number(value) + u"px"_s;
}

// Style sheet with @role tokens; tokens are replaced longest first so that
// "@onSurfaceVariant" never matches as "@onSurface".
const char16_t kStyleSheetTemplate[] = uR"qss(
QScrollArea {
    background: transparent;
    border: none;
}
/* The scrolled content only: the scroll bars draw themselves. */
QScrollArea > QWidget#qt_scrollarea_viewport > QWidget {
    background: transparent;
}

/* Buttons: stadium shapes. Filled and outlined ones are full-width bars.
   The keyboard focus is the focus ring drawn around them (FocusRing). */
QPushButton[variant="filled"], QPushButton[variant="outlined"] {
    min-height: 22px;
    padding: 14px 20px;
    border-radius: 25px;
    font-size: @buttonSize;
    font-weight: @buttonWeight;
}
QPushButton[variant="filled"] {
    background: @primary;
    color: @onPrimary;
    border: none;
}
QPushButton[variant="filled"]:hover { background: @filledHover; }
QPushButton[variant="filled"]:pressed { background: @filledPressed; }
QPushButton[variant="filled"][tone="error"] {
    background: @error;
    color: @onError;
}
QPushButton[variant="filled"][tone="error"]:hover { background: @errorHover; }
QPushButton[variant="filled"][tone="tonal"] {
    background: @secondaryContainer;
    color: @onSecondaryContainer;
}
QPushButton[variant="filled"][tone="tonal"]:hover { background: @tonalHover; }
QPushButton[variant="filled"]:disabled {
    background: @disabledContainer;
    color: @disabledContent;
}
QPushButton[variant="outlined"] {
    background: transparent;
    color: @primary;
    border: 1px solid @outline;
    padding: 13px 19px;
}
QPushButton[variant="outlined"]:hover { background: @primaryHover; }
QPushButton[variant="outlined"]:pressed { background: @primaryPressed; }
QPushButton[variant="outlined"]:disabled {
    color: @disabledContent;
    border-color: @disabledContainer;
}
/* Compact: dialog actions and buttons that sit in a row. */
QPushButton[variant="filled"][compact="true"], QPushButton[variant="outlined"][compact="true"] {
    min-height: 24px;
    padding: 8px 24px;
    border-radius: 20px;
}
QPushButton[variant="outlined"][compact="true"] {
    padding: 7px 23px;
}
QPushButton[variant="text"], QPushButton[variant="snackBarAction"] {
    background: transparent;
    border: none;
    min-height: 24px;
    padding: 8px 12px;
    border-radius: 20px;
    font-size: @labelLargeSize;
    font-weight: @labelLargeWeight;
}
QPushButton[variant="text"] { color: @primary; }
QPushButton[variant="text"]:hover { background: @primaryHover; }
QPushButton[variant="text"]:pressed { background: @primaryPressed; }
QPushButton[variant="text"]:disabled { color: @disabledContent; }
QPushButton[variant="snackBarAction"] { color: @inversePrimary; }
QPushButton[variant="snackBarAction"]:hover { background: rgba(255, 255, 255, 20); }
QPushButton[variant="snackBarAction"]:pressed { background: rgba(255, 255, 255, 26); }
QToolButton[variant="icon"] {
    background: transparent;
    border: none;
    border-radius: 20px;
    padding: 8px;
}
QToolButton[variant="icon"]:hover { background: @onSurfaceHover; }
QToolButton[variant="icon"]:pressed { background: @onSurfacePressed; }
QToolButton[variant="snackBarClose"] {
    background: transparent;
    border: none;
    border-radius: 20px;
    padding: 8px;
}
QToolButton[variant="snackBarClose"]:hover { background: rgba(255, 255, 255, 20); }

/* Text fields and drop-down lists: filled, outlined, rounded 12. */
QLineEdit[variant="field"], QPlainTextEdit[variant="field"], QComboBox[variant="field"] {
    background: @inputFill;
    border: 1px solid @outline;
    border-radius: 12px;
    font-size: @inputSize;
    selection-background-color: @primaryContainer;
    selection-color: @onPrimaryContainer;
}
QLineEdit[variant="field"], QComboBox[variant="field"] {
    padding: 15px;
}
/* A line edit keeps 2 px before its text; the list box lines up with it. */
QComboBox[variant="field"] {
    padding-left: 17px;
}
QPlainTextEdit[variant="field"] {
    padding: 11px 11px;
}
QLineEdit[variant="field"]:hover, QPlainTextEdit[variant="field"]:hover, QComboBox[variant="field"]:hover {
    border-color: @onSurface;
}
QLineEdit[variant="field"]:focus, QComboBox[variant="field"]:focus {
    border: 2px solid @primary;
    padding: 14px;
}
QComboBox[variant="field"]:focus {
    padding-left: 16px;
}
QPlainTextEdit[variant="field"]:focus {
    border: 2px solid @primary;
    padding: 10px 10px;
}
QLineEdit[variant="field"]:disabled, QPlainTextEdit[variant="field"]:disabled, QComboBox[variant="field"]:disabled {
    color: @disabledContent;
    border-color: @disabledContainer;
}
QComboBox[variant="field"]::drop-down {
    border: none;
    width: 40px;
}
QComboBox[variant="field"]::down-arrow {
    image: none;
    width: 0px;
    height: 0px;
}
/* The menu of a drop-down list: it opens below the field, on the
   surfaceContainer of Material menus, with a hairline edge where no shadow
   is drawn; the entries draw themselves. */
QComboBox[variant="field"] {
    combobox-popup: 0;
}
QComboBox[variant="field"] QAbstractItemView {
    background: @surfaceContainer;
    border: 1px solid @outlineVariant;
    padding: 0px;
    outline: 0px;
}

/* Data tables: a 56-high heading in titleSmall, rows divided by hairlines. */
QTableView#savedAnswersTable {
    background: transparent;
    border: none;
    border-top: 1px solid @outlineVariant;
    selection-background-color: @secondaryContainer;
    selection-color: @onSurface;
    font-size: 14px;
}
QTableView#savedAnswersTable::item {
    border-bottom: 1px solid @outlineVariant;
    padding: 0px 8px;
    color: @onSurface;
}
QHeaderView#savedAnswersHeader::section {
    background: transparent;
    border: none;
    border-bottom: 1px solid @outlineVariant;
    min-height: 56px;
    padding: 0px 8px;
    font-size: 14px;
    font-weight: 500;
    color: @onSurface;
}
QHeaderView#savedAnswersHeader::section:hover { background: @onSurfaceHover; }

QToolTip {
    background: @inverseSurface;
    color: @inverseOnSurface;
    border: none;
    padding: 4px 8px;
    font-size: 12px;
}
)qss";

// Maps each @role name to its finished text. Hover and pressed colours come in two kinds. Filled
// buttons use stateLayer(), because a :hover rule replaces the background instead of painting over
// it, so the blend must already contain the base colour. Outlined, text and icon buttons have a
// transparent background and take a translucent colour, which lets the page show through.
std::vector<std::pair<QString, QString>> styleTokens()
{
    using namespace AppColors;
    // A role used in the template needs an entry here. Without one its name stays in the sheet, or
    // a shorter token eats its beginning: an unlisted "@primaryFoo" would become the value of
    // "@primary" followed by "Foo". The order of the entries is free, since they are sorted below.
    std::vector<std::pair<QString, QString>> tokens = {
        {u"@primaryContainer"_s, cssColor(primaryContainer)},
        {u"@secondaryContainer"_s, cssColor(secondaryContainer)},
        {u"@onSecondaryContainer"_s, cssColor(onSecondaryContainer)},
        {u"@tonalHover"_s, stateLayer(secondaryContainer, onSecondaryContainer, hoverOpacity)},
        {u"@onPrimaryContainer"_s, cssColor(onPrimaryContainer)},
        {u"@primaryHover"_s, cssColor(primary, hoverOpacity)},
        {u"@primaryPressed"_s, cssColor(primary, pressedOpacity)},
        {u"@primary"_s, cssColor(primary)},
        {u"@onPrimary"_s, cssColor(onPrimary)},
        {u"@filledHover"_s, stateLayer(primary, onPrimary, hoverOpacity)},
        {u"@filledPressed"_s, stateLayer(primary, onPrimary, pressedOpacity)},
        {u"@surfaceContainer"_s, cssColor(surfaceContainer)},
        {u"@errorHover"_s, stateLayer(error, onError, hoverOpacity)},
        {u"@onError"_s, cssColor(onError)},
        {u"@error"_s, cssColor(error)},
        {u"@surface"_s, cssColor(surface)},
        {u"@onSurfaceVariant"_s, cssColor(onSurfaceVariant)},
        {u"@onSurfaceHover"_s, cssColor(onSurface, hoverOpacity)},
        {u"@onSurfacePressed"_s, cssColor(onSurface, pressedOpacity)},
        {u"@onSurface"_s, cssColor(onSurface)},
        {u"@outlineVariant"_s, cssColor(outlineVariant)},
        {u"@outline"_s, cssColor(outline)},
        {u"@inverseSurface"_s, cssColor(inverseSurface)},
        {u"@inverseOnSurface"_s, cssColor(inverseOnSurface)},
        {u"@inversePrimary"_s, cssColor(inversePrimary)},
        {u"@inputFill"_s, cssColor(surfaceContainerHighest, inputFillOpacity)},
        {u"@disabledContainer"_s, cssColor(onSurface, disabledContainerOpacity)},
        {u"@disabledContent"_s, cssColor(onSurface, disabledContentOpacity)},
        {u"@buttonSize"_s, px(AppTypography::button.pixelSize)},
        {u"@buttonWeight"_s, QString::number(AppTypography::button.weight)},
        {u"@labelLargeSize"_s, px(AppTypography::labelLarge.pixelSize)},
        {u"@labelLargeWeight"_s, QString::number(AppTypography::labelLarge.weight)},
        {u"@inputSize"_s, px(AppTypography::input.pixelSize)},
    };
    // Longest first, so that no token is replaced inside a longer one.
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    // By length, "@onSecondaryContainer" (21) now comes before "@primaryContainer" (17) and
    // "@primary" (8). The order among tokens of equal length has no effect, as two different names
    // of the same length can't contain each other.
    return tokens;
}

// Qt answers with an id of 0 or more, or -1 on failure. The id is not kept, so a font added here
// stays registered until the program ends.
bool addFont(const QString &path)
{
    return QFontDatabase::addApplicationFont(path) >= 0;
}

// The class names under which Qt keeps the platform theme's fonts.
constexpr const char *kPlatformFontClasses[] = {
    "QMenu", "QMenuBar", "QMenuItem", "QMessageBox", "QLabel", "QTipLabel", "QStatusBar",
    "QMdiSubWindowTitleBar", "QDockWidgetTitle", "QPushButton", "QCheckBox", "QRadioButton", "QToolButton",
    "QAbstractItemView", "QListView", "QHeaderView", "QListBox", "QComboMenuItem", "QComboLineEdit",
    "QSmallFont", "QMiniFont",
};

} // namespace

namespace AppTheme {

// Tries the font cache first and falls back to loading the two files through Qt. The call has to
// come before anything else that makes Qt fill its font database, or the cached fonts go unnoticed
// and the slower way is taken. True means that both the regular and the bold face are available.
bool registerAssets(const QString &assetsDir)
{
    // Done before the fonts, so the icons get their folder even when no font can be registered.
    AppIcons::setAssetsDir(assetsDir);
    // The folder is passed on as an absolute path below, so neither the lookup nor its record of
    // added folders depends on the current directory.
    const QDir fonts(QDir(assetsDir).filePath(u"fonts"_s));
    // Through the system's font cache where there is one: Qt's own
    // registration reads every character of both fonts at each start. The
    // fonts reach Qt only if its font database is filled after this; the
    // family's styles tell.
    if (FontDirectory::addCached(QFile::encodeName(fonts.absolutePath()).toStdString(),
                                 AppTypography::fontFamily().toStdString())) {
        // Success from addCached() only says that the system's lookup has the folder. Asking for
        // the styles shows whether Qt sees them too; if either face is missing, control falls
        // through to Qt's own registration.
        const QStringList styles = QFontDatabase::styles(AppTypography::fontFamily());
        if (styles.contains(u"Regular"_s) && styles.contains(u"Bold"_s))
            return true;
    }
    // Both calls are made before the results are combined. Written as one && expression, a failure
    // of the regular face would skip the bold one.
    const bool regular = addFont(fonts.filePath(u"NotoSansJP-Regular.ttf"_s));
    const bool bold = addFont(fonts.filePath(u"NotoSansJP-Bold.ttf"_s));
    return regular && bold;
}

// Assigns every role from AppColors for all colour groups, then dims the text roles of the
// disabled group.
QPalette palette()
{
    using namespace AppColors;
    QPalette result;
    // QPalette::All writes the active, inactive and disabled groups at once, so a later call for a
    // role also overwrites its disabled colour.
    const auto set = [&result](QPalette::ColorRole role, const QColor &value) {
        result.setColor(QPalette::All, role, value);
    };
    set(QPalette::Window, color(surface));
    set(QPalette::WindowText, color(onSurface));
    set(QPalette::Base, color(surfaceContainerLowest));
    set(QPalette::AlternateBase, color(surfaceContainerLow));
    set(QPalette::Text, color(onSurface));
    set(QPalette::PlaceholderText, withOpacity(onSurfaceVariant, hintOpacity));
    set(QPalette::Button, color(surfaceContainerLow));
    set(QPalette::ButtonText, color(onSurface));
    set(QPalette::BrightText, color(onPrimary));
    set(QPalette::Highlight, color(primary));
    set(QPalette::HighlightedText, color(onPrimary));
    set(QPalette::Link, color(primary));
    set(QPalette::LinkVisited, color(tertiary));
    set(QPalette::ToolTipBase, color(inverseSurface));
    set(QPalette::ToolTipText, color(inverseOnSurface));
    set(QPalette::Light, color(surfaceContainerLowest));
    set(QPalette::Midlight, color(surfaceContainerHigh));
    set(QPalette::Mid, color(outlineVariant));
    set(QPalette::Dark, color(outline));
    set(QPalette::Shadow, color(scrim));
    // Has to follow the assignments above, which would otherwise reset the disabled group to full
    // strength. The colour is the one behind @disabledContent, so widgets look alike whether the
    // sheet or the palette colours them.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        result.setColor(QPalette::Disabled, role, withOpacity(onSurface, disabledContentOpacity));
    }
    return result;
}

// Builds the sheet anew on each call. The template's lengths balance and should be changed
// together: a filled button is 22 + 2 × 14 = 50 high, an outlined one 22 + 2 × 13 + 2 × 1 = 50,
// both with a radius of 25. A focused line edit swaps 1 + 15 for 2 + 14 pixels of border and
// padding, so its text doesn't move.
QString styleSheet()
{
    QString sheet = QString::fromUtf16(kStyleSheetTemplate);
    // Each pass replaces all occurrences of one token. The values are colours, lengths and numbers
    // without an "@", so a later pass can't alter what an earlier one inserted.
    for (const auto &[token, value] : styleTokens())
        sheet.replace(token, value);
    return sheet;
}

// Must run with the application object in place. The same bodyMedium font serves as the general
// font and as the font of each listed class.
void apply(QApplication &application)
{
    // The application takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new AppStyle);
    QApplication::setPalette(palette());
    // The result starts as a copy of the current application font with family, size and weight
    // replaced; other attributes carry over from it.
    const QFont font = AppTypography::font(AppTypography::bodyMedium);
    QApplication::setFont(font);
    // The platform gives some classes fonts of their own, which win over the
    // application's: on Windows item views, menus, tooltips and message
    // boxes would draw in the system's UI font (Latin in Segoe UI, Japanese
    // from a fallback face) beside Noto Sans JP everywhere else.
    application.setStyleSheet(styleSheet());
    // Has to follow the general setFont() call, which discards fonts set earlier for single
    // classes. A class font also reaches the classes derived from it.
    for (const char *className : kPlatformFontClasses)
        QApplication::setFont(font, className);
}

} // namespace AppTheme
