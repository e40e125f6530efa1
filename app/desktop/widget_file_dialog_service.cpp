/*
 * Serves file requests with QFileDialog objects that open without blocking and answer later
 * through a callback. Each request builds a dialog, picks its folder, connects the handlers and
 * opens it last. The requests share one piece of state, the folder of the last chosen file, which
 * a successful choice updates and startFolder() reads for the next dialog. The caller's `context`
 * bounds the handlers: once it is destroyed, the connections are gone and the callback no longer
 * runs.
 */
#include "widget_file_dialog_service.h"

#include "widgets/hover_refresh.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds the filter text QFileDialog parses: label "PDF" with the extension "pdf" gives "PDF
// (*.pdf)", and several patterns are separated by spaces. Extensions are expected without a
// leading dot.
QString nameFilter(const FileTypeGroup &group)
{
    QStringList patterns;
    for (const QString &extension : group.extensions)
        patterns.append(u"*."_s + extension);
    return group.label + u" ("_s + patterns.join(u' ') + u')';
}

void installFileDialogService()
{
    WidgetFileDialogService::install();
}

// The pointer moved over the window below while the dialog had it; the
// window's hover looks are brought up to date once it is back.
void refreshHoverWhenClosed(QFileDialog *dialog)
{
    // A dialog opened while no window was active has no parent and needs no refresh. With `below`
    // as context, the connection ends if that window is destroyed first.
    if (QWidget *below = dialog->parentWidget())
        QObject::connect(dialog, &QDialog::finished, below, [below] { HoverRefresh::schedule(below); });
}

} // namespace

// Runs when the QCoreApplication object is constructed. The macro pastes the function's name into
// new identifiers, so it needs a plain name and not the qualified static method.
Q_COREAPP_STARTUP_FUNCTION(installFileDialogService)

void WidgetFileDialogService::install()
{
    // Lives until the program ends, so the pointer handed to setCurrent() and the `this` captured
    // by the dialog handlers stay valid.
    static WidgetFileDialogService service;
    // A service installed earlier is kept, which also makes repeated calls harmless.
    if (!FileDialogService::current())
        FileDialogService::setCurrent(&service);
}

QString WidgetFileDialogService::startFolder() const
{
    // The folder may have been removed or unmounted since the last choice, so it is checked on
    // each call before it is reused. Documents comes next, and the home folder is the last resort.
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void WidgetFileDialogService::remember(const QString &chosenFile)
{
    const QFileInfo chosen(chosenFile);
    // Stores the parent folder: "/docs/plan.pdf" leaves "/docs". A relative path is ignored, as it
    // would depend on the working folder.
    if (chosen.isAbsolute())
        m_lastFolder = chosen.absolutePath();
}

void WidgetFileDialogService::getSaveFileName(const QString &suggestedName, const FileTypeGroup &filter,
                                              QObject *context,
                                              std::function<void(std::optional<QString>)> done)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow());
    // The dialog deletes itself after closing. Qt defers that deletion, so handlers of `finished`
    // can still read from it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(nameFilter(filter));
    // A bare name goes into the start folder; a path keeps its own.
    const bool bare = QFileInfo(suggestedName).isRelative() && !suggestedName.contains(u'/')
                      && !suggestedName.contains(u'\\');
    // "plan.pdf" is bare and goes to startFolder(), while "out/plan.pdf" is not. The folder is set
    // before the name is selected, so that a bare name lands in it.
    if (bare)
        dialog->setDirectory(startFolder());
    dialog->selectFile(suggestedName);

    // A chosen file is reported before the dialog finishes; finishing without
    // one is a cancel. Either way `done` runs once.
    auto pending = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    const auto report = [pending](std::optional<QString> path) {
        if (!*pending)
            return;
        // The shared function is emptied before the call, so the `finished` signal that follows a
        // choice, or a callback that re-enters, finds nothing left to run.
        const auto callback = std::exchange(*pending, nullptr);
        callback(std::move(path));
    };
    // The folder is remembered first, so a dialog opened from within the callback already starts
    // there.
    QObject::connect(dialog, &QFileDialog::fileSelected, context, [this, report](const QString &path) {
        remember(path);
        report(path);
    });
    QObject::connect(dialog, &QDialog::finished, context, [report](int) { report(std::nullopt); });
    refreshHoverWhenClosed(dialog);
    dialog->open();
}

void WidgetFileDialogService::getOpenFileNames(const QList<FileTypeGroup> &groups, QObject *context,
                                               std::function<void(QStringList)> done)
{
    QStringList filters;
    for (const FileTypeGroup &group : groups)
        filters.append(nameFilter(group));

    auto *dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(filters);
    dialog->setDirectory(startFolder());
    // The callback runs on every close of the dialog; a cancel hands it an empty list.
    QObject::connect(dialog, &QDialog::finished, context, [this, dialog, done = std::move(done)](int result) {
        QStringList paths;
        if (result == QDialog::Accepted) {
            // In the platform's separators, as its own dialog gives them.
            const QStringList selected = dialog->selectedFiles();
            for (const QString &path : selected)
                paths.append(QDir::toNativeSeparators(path));
            // The first file stands for the whole selection. The path is passed with Qt's own
            // separators, before the conversion made for the caller.
            if (!selected.isEmpty())
                remember(selected.constFirst());
        }
        done(paths);
    });
    refreshHoverWhenClosed(dialog);
    dialog->open();
}

void WidgetFileDialogService::getOpenFileName(const FileTypeGroup &filter, const QString &directory,
                                              QObject *context, std::function<void(std::optional<QString>)> done)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter(filter));
    // A folder given by the caller is used without a check that it exists; only an empty one falls
    // back to startFolder().
    dialog->setDirectory(directory.isEmpty() ? startFolder() : directory);
    QObject::connect(dialog, &QDialog::finished, context, [this, dialog, done = std::move(done)](int result) {
        const QStringList selected = dialog->selectedFiles();
        // Acceptance alone is not enough, since first() requires a non-empty list. Everything else
        // is reported as no file.
        if (result == QDialog::Accepted && !selected.isEmpty()) {
            remember(selected.first());
            done(QDir::toNativeSeparators(selected.first()));
        } else {
            done(std::nullopt);
        }
    });
    refreshHoverWhenClosed(dialog);
    dialog->open();
}
