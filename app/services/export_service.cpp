#include "export_service.h"

#include "asset_locator.h"
#include "export_error.h"
#include "file_dialog_service.h"
#include "file_opener.h"
#include "models/export_formatters.h"
#include "pdf/customer_pdf_content.h"
#include "pdf/customer_pdf_document.h"
#include "pdf/pdf_fonts.h"
#include "protected_files.h"
#include "write_target_refused.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <future>

using namespace Qt::StringLiterals;

ExportService::ExportService(QObject *parent)
    : ExportService(QString(), nullptr, nullptr, parent)
{
}

// An empty folder or a null service is kept as it is and resolved at use, so services installed
// after construction are still picked up.
ExportService::ExportService(QString assetsDir, FileDialogService *dialogs, FileOpener *opener, QObject *parent)
    : QObject(parent)
    , m_assetsDir(std::move(assetsDir))
    , m_dialogs(dialogs)
    , m_opener(opener)
{
}

ExportService::~ExportService() = default;

ExportService &ExportService::instance()
{
    static ExportService service;
    return service;
}

QString ExportService::assetsDir() const
{
    return m_assetsDir.isEmpty() ? AssetLocator::assetsDir() : m_assetsDir;
}

namespace {

QByteArray buildDocument(const QString &assetsDir, const CustomerPdfContent &content)
{
    // The font files are read and checked for every document, on a thread
    // of their own while the document is made with the fonts of the last
    // one; only if a file changed (or failed) is that work thrown away.
    std::optional<PdfFonts> guess = PdfFonts::lastLoaded();
    if (!guess)
        return CustomerPdfDocument(PdfFonts::load(assetsDir), content).render();
    std::future<PdfFonts> checked = std::async(std::launch::async, [assetsDir] { return PdfFonts::load(assetsDir); });
    QByteArray pdf;
    try {
        pdf = CustomerPdfDocument(*guess, content).render();
    } catch (...) {
        checked.wait();
        throw;
    }
    const PdfFonts fonts = checked.get();
    if (fonts == *guess)
        return pdf;
    return CustomerPdfDocument(fonts, content).render();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Replacing the database by a PDF (the save file renames its own file
    // over it) would lose every interview, and every later save with it.
    if (ProtectedFiles::isProtected(path))
        throw WriteTargetRefused(ExportService::kTargetRefusedMessage.toString());
    QSaveFile file(path);
    // A folder that takes no new files may still let an existing file be
    // replaced in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ExportError(u"PDFファイルを書き込めませんでした"_s);
}

// Runs `work` on a worker thread, so that a long document never holds up the
// window, and hands its value or error to `done` as StoreResult promises:
// later, on the UI thread, and only while `context` exists.
template <typename T, typename Work>
void runOnWorker(QObject *context, Work work, StoreCallback<T> done)
{
    QThreadPool::globalInstance()->start(
        [guard = QPointer<QObject>(context), work = std::move(work), done = std::move(done)]() mutable {
            // Errors thrown by `work` must not leave the pool thread, so they travel on inside the
            // result.
            StoreResult<T> result = StoreReply::capture<T>(work);
            // Posted to the application object because the worker must not touch `context`, which
            // may be going away on the UI thread meanwhile. The guard is tested only after the
            // switch back to that thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, done = std::move(done), result = std::move(result)]() mutable {
                    if (guard && done)
                        done(std::move(result));
                },
                Qt::QueuedConnection);
        });
}

ExportError noDialogError()
{
    return ExportError(u"保存先を選ぶ画面を開けませんでした"_s);
}

// Writes the file on a worker, then opens it.
void writeAndOpen(const QString &path, QByteArray bytes, FileOpener *opener, QObject *context,
                  StoreCallback<bool> done)
{
    // Once started, the write finishes even if `context` goes away; the file is then not opened
    // and `done` does not run.
    runOnWorker<void>(
        context, [path, bytes = std::move(bytes)] { writeFile(path, bytes); },
        [path, opener, done = std::move(done)](StoreResult<void> written) {
            if (written) // whether a viewer opens is not the export's concern
                (opener ? *opener : FileOpener::current()).openFile(path);
            if (done)
                done(written ? StoreResult<bool>(true) : StoreResult<bool>::failure(written.error()));
        });
}

} // namespace

void ExportService::exportPdf(const LocalDateTime &createdAt, const QString &customerName,
                              const HearingFormData &record, QObject *context, StoreCallback<bool> done)
{
    // Checked first, so that no document is built without a way to choose its path. The error is
    // posted rather than passed on directly, which keeps `done` from running inside this call.
    if (!dialogs()) {
        StoreReply::post(context, std::move(done),
                         StoreResult<bool>::failure(std::make_exception_ptr(noDialogError())));
        return;
    }
    const QString fileName = ExportFormatters::buildCustomerPdfBaseFileName(createdAt, customerName) + u".pdf"_s;
    // The document is complete before any dialog is shown. Building and
    // writing happen on workers; the dialog and the opening of the file on
    // the UI thread.
    runOnWorker<QByteArray>(
        context,
        [assetsDir = assetsDir(), content = CustomerPdfContent::fromRecord(createdAt, customerName, record)] {
            // Both captures were made on the calling thread before exportPdf returned, so the
            // worker reads neither the service nor the record.
            return buildDocument(assetsDir, content);
        },
        [self = QPointer<ExportService>(this), context, fileName, opener = m_opener,
         done = std::move(done)](StoreResult<QByteArray> built) mutable {
            // The service or its dialogs may have gone while the worker ran, so both are tested
            // again. A build error takes precedence over the missing dialog.
            if (!built || !self || !self->dialogs()) {
                if (done)
                    done(StoreResult<bool>::failure(built ? std::make_exception_ptr(noDialogError()) : built.error()));
                return;
            }
            self->_pickSavePath(fileName, context,
                                [context, opener, bytes = built.takeValue(),
                                 done = std::move(done)](std::optional<QString> path) mutable {
                                    // A cancelled dialog is a success with the value false, which
                                    // lets the caller tell it from a failure.
                                    if (!path) {
                                        if (done)
                                            done(false);
                                        return;
                                    }
                                    writeAndOpen(*path, std::move(bytes), opener, context, std::move(done));
                                });
        });
}

void ExportService::buildPdf(const LocalDateTime &createdAt, const QString &customerName,
                             const HearingFormData &record, QObject *context, StoreCallback<QByteArray> done) const
{
    runOnWorker<QByteArray>(
        context,
        [assetsDir = assetsDir(), content = CustomerPdfContent::fromRecord(createdAt, customerName, record)] {
            return buildDocument(assetsDir, content);
        },
        std::move(done));
}

// Renders on the calling thread and blocks it until the bytes are ready; errors arrive as
// exceptions, not as a StoreResult.
QByteArray ExportService::buildPdfNow(const LocalDateTime &createdAt, const QString &customerName,
                                      const HearingFormData &record) const
{
    return buildDocument(assetsDir(), CustomerPdfContent::fromRecord(createdAt, customerName, record));
}

FileDialogService *ExportService::dialogs() const
{
    return m_dialogs ? m_dialogs : FileDialogService::current();
}

void ExportService::_pickSavePath(const QString &suggestedName, QObject *context,
                                  std::function<void(std::optional<QString>)> done)
{
    dialogs()->getSaveFileName(suggestedName, {u"PDF"_s, {u"pdf"_s}}, context, std::move(done));
}
