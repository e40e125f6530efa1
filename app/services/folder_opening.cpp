/*
 * Builds the command that shows a file's folder, after looking at what still exists on the disk,
 * and starts it through the process launcher. Building and starting are separate, so a caller can
 * find out that nothing can be opened before any program runs.
 */
#include "folder_opening.h"

#include "process_launcher.h"
#include "utils/file_path.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace FolderOpening {

Command explorerContainingFolder(const QString &path)
{
    return {u"explorer.exe"_s, {u"/select,"_s, path}};
}

Command explorerFolderOnly(const QString &path)
{
    return {u"explorer.exe"_s, {FilePath::dirname(path)}};
}

Command containingFolder(const QString &path)
{
#ifdef Q_OS_WIN
    return explorerContainingFolder(path);
#else
    // Desktop openers show a folder but cannot select a file in it.
    return {u"xdg-open"_s, {FilePath::dirname(path)}};
#endif
}

Command folderOnly(const QString &path)
{
#ifdef Q_OS_WIN
    return explorerFolderOnly(path);
#else
    return {u"xdg-open"_s, {FilePath::dirname(path)}};
#endif
}

std::optional<Command> openingOf(const QString &path)
{
    if (QFileInfo(path).isFile())
        return containingFolder(path);
    // With the file gone but its folder still there, this gives the folder alone.
    return folderOf(path);
}

std::optional<Command> folderOf(const QString &path)
{
    // Tests the parent folder, not `path`, so a deleted file does not matter here.
    if (!QFileInfo(FilePath::dirname(path)).isDir())
        return std::nullopt;
    return folderOnly(path);
}

void start(const Command &command, QObject *context, std::function<void(bool)> done)
{
    ProcessLauncher::current().startDetached(command.program, command.arguments, context, std::move(done));
}

} // namespace FolderOpening
