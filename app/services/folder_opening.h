#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Shows an attached file's folder in the system's file manager, started as a
// program with a list of arguments (never a command line that a shell would
// read): on Windows the Explorer ("/select," and the path, or the folder); on
// other systems the desktop's opener with the folder.
namespace FolderOpening {

struct Command
{
    QString program;
    QStringList arguments;

    friend bool operator==(const Command &, const Command &) = default;
};

// The folder with the file selected, where the file manager can.
Command containingFolder(const QString &path);
// The folder alone (FilePath::dirname).
Command folderOnly(const QString &path);

// What the attachment buttons run, judged on the disk: the file manager
// started on a folder that is gone opens somewhere else (the Explorer its
// default folder) or nowhere, and says nothing. "開く": the folder with the
// file selected, the folder alone once the file is gone, nothing once the
// folder is gone too. "フォルダ": the folder while it exists.
std::optional<Command> openingOf(const QString &path);
std::optional<Command> folderOf(const QString &path);

// The Windows Explorer's forms of the two, whatever the system.
Command explorerContainingFolder(const QString &path);
Command explorerFolderOnly(const QString &path);

// Starts `command` through ProcessLauncher::current(); `done` gets whether it
// started, only while `context` exists.
void start(const Command &command, QObject *context, std::function<void(bool)> done);

} // namespace FolderOpening
