#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A named group of file types offered by a file dialog, e.g. "PDF" with the
// extension "pdf" (extensions without the dot).
struct FileTypeGroup
{
    QString label;
    QStringList extensions;
};

// The platform's native file dialogs. Dialogs are asynchronous: `done` runs
// later, from the event loop of the calling (UI) thread, and only while
// `context` still exists.
class FileDialogService
{
public:
    FileDialogService() = default;
    virtual ~FileDialogService() = default;
    Q_DISABLE_COPY_MOVE(FileDialogService)

    // Asks where to save a file, suggesting `suggestedName` and offering only
    // `filter`. `done` gets the path exactly as chosen, or std::nullopt when
    // the dialog was cancelled.
    virtual void getSaveFileName(const QString &suggestedName, const FileTypeGroup &filter, QObject *context,
                                 std::function<void(std::optional<QString>)> done) = 0;

    // Lets the user choose several existing files, offering `groups`. `done`
    // gets their full paths as the dialog returned them, in the platform's
    // separators; an empty list when the dialog was cancelled.
    virtual void getOpenFileNames(const QList<FileTypeGroup> &groups, QObject *context,
                                  std::function<void(QStringList)> done) = 0;

    // Lets the user choose one existing file of `filter`, starting in
    // `directory` (the dialog's own choice when empty). `done` gets its full
    // path in the platform's separators, or std::nullopt when cancelled.
    virtual void getOpenFileName(const FileTypeGroup &filter, const QString &directory, QObject *context,
                                 std::function<void(std::optional<QString>)> done) = 0;

    // The service in use: the one the application installed, or nullptr.
    static FileDialogService *current();
    // Installs `service` (not owned); nullptr removes it.
    static void setCurrent(FileDialogService *service);
};
