#include "pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QDeadlineTimer>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace PdfTools {
namespace {

// The tools come from PATH, or from the folder POLANICA_PDF_TOOLS_DIR names.
// Under Wine that may be the host's own folder, "Z:/usr/bin": Wine starts
// Linux programs through CreateProcess, and they take host paths, so the
// document is then written under Z: and named without the drive.
QString toolsDir()
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("POLANICA_PDF_TOOLS_DIR"));
}

bool hostTools()
{
    return toolsDir().startsWith(u"Z:/"_s, Qt::CaseInsensitive);
}

QString toolPath(const QString &tool)
{
    const QString dir = toolsDir();
    if (dir.isEmpty())
        return QStandardPaths::findExecutable(tool);
    const QString path = dir + u'/' + tool;
    return QFileInfo::exists(path) ? path : QString();
}

// Writes `pdf` to a temporary file, runs `tool` with `arguments` (the file
// name replaces "%1") and returns its standard output; "" when it fails.
QByteArray run(const QString &tool, const QStringList &arguments, const QByteArray &pdf)
{
    QTemporaryDir dir(hostTools() ? u"Z:/tmp/polanica-pdf-XXXXXX"_s : QDir::tempPath() + u"/polanica-pdf-XXXXXX"_s);
    const QString path = dir.filePath(u"document.pdf"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    const QString argumentPath = hostTools() ? path.mid(2) : path;
    QStringList args;
    for (const QString &argument : arguments)
        args.append(argument == u"%1" ? argumentPath : argument);
    if (!hostTools()) {
        QProcess process;
        process.start(toolPath(tool), args);
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return {};
        return process.readAllStandardOutput();
    }
    // A Linux program started by Wine keeps Wine's own standard output, not
    // a pipe: the host's shell writes the output to a file, named when the
    // tool is done.
    const QString output = dir.filePath(u"output"_s);
    const QString failed = dir.filePath(u"failed"_s);
    // Started apart: QProcess cannot follow such a program's pipes or end.
    const bool started = QProcess::startDetached(u"Z:/bin/sh"_s,
                  QStringList{u"-c"_s,
                              u"out=$1; failed=$2; shift 2; "
                              "if \"$@\" >\"$out.part\"; then mv \"$out.part\" \"$out\"; else : >\"$failed\"; fi"_s,
                              u"sh"_s, output.mid(2), failed.mid(2), toolPath(tool).mid(2)}
                      + args);
    if (!started)
        return {};
    const QDeadlineTimer deadline(60'000);
    while (!QFileInfo::exists(output)) {
        if (QFileInfo::exists(failed) || deadline.hasExpired())
            return {};
        QThread::msleep(10);
    }
    QFile result(output);
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
}

} // namespace

bool available()
{
    return !toolPath(u"pdftotext"_s).isEmpty() && !toolPath(u"pdffonts"_s).isEmpty();
}

QStringList pageTexts(const QByteArray &pdf)
{
    const QString text = QString::fromUtf8(run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, u"%1"_s, u"-"_s}, pdf));
    QStringList pages = text.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<Font> fonts(const QByteArray &pdf)
{
    // name, type (several words), encoding, emb, sub, uni, object, generation
    const QStringList rows = QString::fromUtf8(run(u"pdffonts"_s, {u"%1"_s}, pdf)).split(u'\n');
    QList<Font> fonts;
    for (qsizetype i = 2; i < rows.size(); ++i) {
        const QStringList fields = rows.at(i).split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 8)
            continue;
        const qsizetype n = fields.size();
        Font font;
        font.name = fields.first();
        font.type = fields.mid(1, n - 7).join(u' ');
        font.embedded = fields.at(n - 5) == u"yes";
        font.subset = fields.at(n - 4) == u"yes";
        font.unicode = fields.at(n - 3) == u"yes";
        fonts.append(font);
    }
    return fonts;
}

QList<Line> lines(const QByteArray &pdf)
{
    const QByteArray html = run(u"pdftotext"_s, {u"-bbox-layout"_s, u"%1"_s, u"-"_s}, pdf);
    QList<Line> lines;
    QXmlStreamReader xml(html);
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"line") {
            const auto number = [&](const QString &name) { return xml.attributes().value(name).toDouble(); };
            Line line{page, {}, QRectF(QPointF(number(u"xMin"_s), number(u"yMin"_s)),
                                       QPointF(number(u"xMax"_s), number(u"yMax"_s)))};
            while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"line") && !xml.atEnd()) {
                if (xml.isStartElement() && xml.name() == u"word")
                    line.text += xml.readElementText();
            }
            lines.append(line);
        }
    }
    return lines;
}

QString squeezed(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

} // namespace PdfTools
