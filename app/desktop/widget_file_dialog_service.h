#pragma once

#include "services/file_dialog_service.h"

#include <QString>

// The file dialogs of Qt Widgets, native where the platform has them. The
// application library installs it as the current service when the
// application object is created, and again (where none is installed) when
// the root view is made: a host that loads the library while the
// application object is still being made may miss the first.
//
// A dialog given no folder opens in the user's Documents folder on every
// platform (Qt's own dialog would open in the working folder), and after a
// file was chosen in the folder it came from, for the rest of the run.
class WidgetFileDialogService final : public FileDialogService
{
public:
    WidgetFileDialogService() = default;

    // Makes the one instance the current service unless one is installed.
    static void install();

    // Where a dialog given no folder opens now.
    QString startFolder() const;

    void getSaveFileName(const QString &suggestedName, const FileTypeGroup &filter, QObject *context,
                         std::function<void(std::optional<QString>)> done) override;
    void getOpenFileNames(const QList<FileTypeGroup> &groups, QObject *context,
                          std::function<void(QStringList)> done) override;
    void getOpenFileName(const FileTypeGroup &filter, const QString &directory, QObject *context,
                         std::function<void(std::optional<QString>)> done) override;

private:
    void remember(const QString &chosenFile);

    QString m_lastFolder;
};
