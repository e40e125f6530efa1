#pragma once

#include "services/file_dialog_service.h"

// The file dialogs of Qt Widgets, native where the platform has them. The
// application library installs it as the current service when the
// application object is created.
class WidgetFileDialogService final : public FileDialogService
{
public:
    WidgetFileDialogService() = default;

    void getSaveFileName(const QString &suggestedName, const FileTypeGroup &filter, QObject *context,
                         std::function<void(std::optional<QString>)> done) override;
    void getOpenFileNames(const QList<FileTypeGroup> &groups, QObject *context,
                          std::function<void(QStringList)> done) override;
    void getOpenFileName(const FileTypeGroup &filter, const QString &directory, QObject *context,
                         std::function<void(std::optional<QString>)> done) override;
};
