#include "export_formatters.h"

#include "hearing_field_rows.h"
#include "models/hearing_form_data.h"
#include "utils/text_util.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace ExportFormatters {

namespace {

// Long answers are printed in pieces so that no single table cell outgrows a page.
constexpr qsizetype kPdfPieceCodePoints = 300;

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

Rows lifestylePdfPairs(const HearingFormData &record)
{
    Rows pieces;
    const Rows rows = record.lifestyleReflection.rows();
    for (const Row &row : rows) {
        const QStringList parts = TextUtil::splitByCodePoints(row.value, kPdfPieceCodePoints);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString label = i == 0 ? row.label : QString(row.label % u"（続き）");
            pieces.append({label, parts.at(i)});
        }
    }
    return pieces;
}

QString buildCustomerPdfBaseFileName(const LocalDateTime &time, QStringView customerName)
{
    QString name = TextUtil::trimmed(customerName);
    if (name.isEmpty())
        name = u"お名前未入力"_s;
    // Characters Windows refuses in file names, control characters (a pasted
    // line break) among them.
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    }
    const QString date =
        QString::number(time.year()).rightJustified(4, u'0') % twoDigits(time.month()) % twoDigits(time.day());
    // A name of any length still gives a name every file system and save
    // dialog takes: at most kMaxPdfBaseFileNameLength characters, cut between
    // two characters as the reader sees them.
    constexpr QStringView prefix = u"ソラミネ_";
    const qsizetype room = kMaxPdfBaseFileNameLength - prefix.size() - 1 - date.size();
    if (name.size() > room) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
        graphemes.setPosition(room);
        if (!graphemes.isAtBoundary())
            graphemes.toPreviousBoundary();
        name.truncate(qMax<qsizetype>(graphemes.position(), 0));
    }
    return prefix % name % u'_' % date;
}

} // namespace ExportFormatters
