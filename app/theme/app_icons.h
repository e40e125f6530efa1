#pragma once

#include "app_export.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringView>

// Material icons, copied at build time from the pinned icon package into
// <assets>/icons/ and drawn in the colour of the text beside them. Names are
// the icon's file name without ".svg"; outlined variants end in "_outlined".
namespace AppIcons {

inline constexpr QStringView arrowBack = u"arrow_back";
inline constexpr QStringView expandMore = u"expand_more";
inline constexpr QStringView arrowDropDown = u"arrow_drop_down";
inline constexpr QStringView check = u"check";
inline constexpr QStringView close = u"close";
inline constexpr QStringView homeOutlined = u"home_outlined";
inline constexpr QStringView folderOpen = u"folder_open";
inline constexpr QStringView save = u"save";
inline constexpr QStringView attachFile = u"attach_file";
inline constexpr QStringView addPhotoAlternate = u"add_photo_alternate";
inline constexpr QStringView add = u"add";
inline constexpr QStringView edit = u"edit";
inline constexpr QStringView playArrow = u"play_arrow";
inline constexpr QStringView deleteOutlined = u"delete_outlined";
inline constexpr QStringView refresh = u"refresh";
inline constexpr QStringView openInNew = u"open_in_new";
inline constexpr QStringView description = u"description";
inline constexpr QStringView backupOutlined = u"backup_outlined";
inline constexpr QStringView restore = u"restore";

// The folder that holds icons/; set once at start-up.
POLANICA_APP_EXPORT void setAssetsDir(const QString &assetsDir);
POLANICA_APP_EXPORT QString filePath(QStringView name);
// False when the icon's file is missing or not a readable SVG.
POLANICA_APP_EXPORT bool exists(QStringView name);

// An icon drawn in `color`, or in `disabledColor` in the disabled mode (when
// invalid: `color` at 38 % opacity). Sharp at every size and pixel ratio.
POLANICA_APP_EXPORT QIcon icon(QStringView name, const QColor &color, const QColor &disabledColor = {});

// One rendering of the icon, `size` logical pixels square.
POLANICA_APP_EXPORT QPixmap pixmap(QStringView name, int size, const QColor &color, qreal devicePixelRatio = 1.0);

} // namespace AppIcons
