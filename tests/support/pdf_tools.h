#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>

// The poppler command-line tools, run on PDF bytes, for checking what a
// reader gets out of a document.
namespace PdfTools {

// True when pdftotext and pdffonts can be run.
bool available();

// The text of each page, as pdftotext extracts it.
QStringList pageTexts(const QByteArray &pdf);

struct Font
{
    QString name;
    QString type;
    bool embedded = false;
    bool subset = false;
    bool unicode = false;
};
QList<Font> fonts(const QByteArray &pdf);

// A line of text as pdftotext lays it out, with its box in points.
struct Line
{
    int page = 0;
    QString text;
    QRectF box;
};
QList<Line> lines(const QByteArray &pdf);

// `text` without any white space, so that texts compare whatever the line
// breaks.
QString squeezed(QStringView text);

} // namespace PdfTools
