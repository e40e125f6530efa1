// render-pdf SAVED.json OUT.pdf
//
// Writes the customer PDF of one saved hearing (its stored JSON form) exactly
// as the saved hearing detail page exports it. Prints nothing on success; a
// message and a non-zero exit code when the file cannot be read, is not a
// saved hearing, or the PDF cannot be made or written.

#include "models/saved_hearing.h"
#include "services/export_service.h"
#include "utils/errors.h"
#include "utils/json.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Qt's own messages are held back and shown only when the run fails.
QStringList &heldMessages()
{
    static QStringList messages;
    return messages;
}

void holdMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    heldMessages().append(message);
}

int fail(const QString &message)
{
    for (const QString &held : heldMessages())
        std::fprintf(stderr, "%s\n", held.toLocal8Bit().constData());
    std::fprintf(stderr, "render-pdf: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler(holdMessage);
    QGuiApplication application(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: render-pdf SAVED.json OUT.pdf\n");
        return 2;
    }
    const QString &inputPath = arguments.at(1);
    const QString &outputPath = arguments.at(2);

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return fail(u"cannot read "_s + inputPath + u": "_s + input.errorString());
    const QByteArray text = input.readAll();

    QByteArray pdf;
    try {
        const Json json = JsonUtil::parse(std::string_view(text.constData(), std::size_t(text.size())),
                                          u"not valid JSON"_s);
        const SavedHearing saved = SavedHearing::fromJson(json);
        const ExportService service(QString::fromUtf8(POLANICA_ASSETS_DIR), nullptr, nullptr);
        pdf = service.buildPdfNow(saved.createdAt(), saved.displayCustomerName(), saved.toFormData());
    } catch (const AppError &error) {
        return fail(inputPath + u": "_s + error.message());
    } catch (const std::exception &error) {
        return fail(inputPath + u": "_s + QString::fromLocal8Bit(error.what()));
    }

    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(pdf) != pdf.size() || !output.commit())
        return fail(u"cannot write "_s + outputPath + u": "_s + output.errorString());
    return 0;
}
