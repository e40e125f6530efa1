#pragma once

#include "store_result.h"
#include "utils/local_date_time.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class FileDialogService;
class FileOpener;
class HearingFormData;

// Produces the customer's copy of an interview as an A4 PDF document, asks
// where to save it, writes it there and opens it with the default viewer.
// Holds no state between exports.
//
// Operations are asynchronous in the way of the stores (StoreResult): `done`
// runs later, from the event loop of the calling (UI) thread, and only while
// `context` exists. The document is built, and the file written, on worker
// threads; the dialog and the opening of the file stay on the UI thread.
// Failures (ExportError: the fonts, the document, writing the file) come back
// as the result's error.
class ExportService final : public QObject
{
    Q_OBJECT

public:
    // Fonts from the application's assets; the installed file dialog service
    // and file opener.
    explicit ExportService(QObject *parent = nullptr);
    // Fonts from `assetsDir`; dialogs and opening through the given services
    // (not owned; nullptr for the installed ones).
    ExportService(QString assetsDir, FileDialogService *dialogs, FileOpener *opener, QObject *parent = nullptr);
    ~ExportService() override;
    Q_DISABLE_COPY_MOVE(ExportService)

    // The shared instance, created on first use.
    static ExportService &instance();

    // The error (WriteTargetRefused) of a chosen file that is the data
    // itself or one of its copies (ProtectedFiles); nothing is written then.
    static constexpr QStringView kTargetRefusedMessage =
        u"選んだファイルはポラニカのデータやその控えのため、PDFの保存先にできません。別の名前か場所を選んでください。";

    // Builds the document, asks for the save location, writes the file and
    // opens it. The result is true when the file was written, false when the
    // user cancelled the dialog; a refused location fails with
    // WriteTargetRefused. `record` is only read before this returns.
    void exportPdf(const LocalDateTime &createdAt, const QString &customerName, const HearingFormData &record,
                   QObject *context, StoreCallback<bool> done);

    // The bytes of the finished PDF file.
    void buildPdf(const LocalDateTime &createdAt, const QString &customerName, const HearingFormData &record,
                  QObject *context, StoreCallback<QByteArray> done) const;
    // The same, done at once; throws ExportError.
    QByteArray buildPdfNow(const LocalDateTime &createdAt, const QString &customerName,
                           const HearingFormData &record) const;

    QString assetsDir() const;

private:
    // The chosen path, or std::nullopt when the dialog was cancelled.
    void _pickSavePath(const QString &suggestedName, QObject *context,
                       std::function<void(std::optional<QString>)> done);
    FileDialogService *dialogs() const;

    QString m_assetsDir;
    FileDialogService *m_dialogs = nullptr;
    FileOpener *m_opener = nullptr;
};
