#include "export_service.h"

#include "asset_locator.h"
#include "export_error.h"
#include "file_dialog_service.h"
#include "file_opener.h"
#include "pdf/customer_pdf_document.h"
#include "pdf/export_fonts.h"
#include "utils/export_formatters.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

ExportService::ExportService(QObject *parent)
    : ExportService(QString(), nullptr, nullptr, parent)
{
}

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

void writeAndOpen(const QString &path, const QByteArray &bytes, FileOpener *opener)
{
    QSaveFile file(path);
    // A folder that takes no new files may still let an existing file be
    // replaced in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ExportError(u"PDFファイルを書き込めませんでした"_s);
    // Whether a viewer opens is not the export's concern.
    (opener ? *opener : FileOpener::current()).openFile(path);
}

} // namespace

void ExportService::exportPdf(const LocalDateTime &createdAt, const QString &customerName,
                              const HearingFormData &record, QObject *context, StoreCallback<bool> done)
{
    const QString fileName = ExportFormatters::buildCustomerPdfBaseFileName(createdAt, customerName) + u".pdf"_s;
    // The document is complete before any dialog is shown.
    StoreResult<QByteArray> built = StoreReply::capture<QByteArray>([&] {
        if (!dialogs())
            throw ExportError(u"保存先を選ぶ画面を開けませんでした"_s);
        return buildPdfNow(createdAt, customerName, record);
    });
    if (!built) {
        StoreReply::post(context, std::move(done), StoreResult<bool>::failure(built.error()));
        return;
    }
    _pickSavePath(fileName, context,
                  [opener = m_opener, bytes = built.takeValue(), done = std::move(done)](std::optional<QString> path) {
                      StoreResult<bool> result = StoreReply::capture<bool>([&] {
                          if (!path)
                              return false;
                          writeAndOpen(*path, bytes, opener);
                          return true;
                      });
                      if (done)
                          done(std::move(result));
                  });
}

void ExportService::buildPdf(const LocalDateTime &createdAt, const QString &customerName,
                             const HearingFormData &record, QObject *context, StoreCallback<QByteArray> done) const
{
    StoreReply::post(context, std::move(done),
                     StoreReply::capture<QByteArray>([&] { return buildPdfNow(createdAt, customerName, record); }));
}

QByteArray ExportService::buildPdfNow(const LocalDateTime &createdAt, const QString &customerName,
                                      const HearingFormData &record) const
{
    const ExportFonts fonts = ExportFonts::load(assetsDir());
    CustomerPdfDocument document(fonts, createdAt, customerName, record);
    return document.render();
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
