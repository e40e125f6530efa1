#pragma once

#include "services/file_dialog_service.h"

// The file dialogs of Qt Widgets, native where the platform has them. The
// application library installs it as the current service when the
// application object is created, and again (where none is installed) when
// the root view is made: a host that loads the library while the
// application object is still being made may miss the first.
class WidgetFileDialogService final : public FileDialogService
{
public:
    WidgetFileDialogService() = default;

    // Makes the one instance the current service unless one is installed.
    static void install();

    void getSaveFileName(const QString &suggestedName, const FileTypeGroup &filter, QObject *context,
                         std::function<void(std::optional<QString>)> done) override;
    void getOpenFileNames(const QList<FileTypeGroup> &groups, QObject *context,
                          std::function<void(QStringList)> done) override;
    void getOpenFileName(const FileTypeGroup &filter, const QString &directory, QObject *context,
                         std::function<void(std::optional<QString>)> done) override;
};
