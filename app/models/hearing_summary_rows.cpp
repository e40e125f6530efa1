/*
 * Builds the summary by walking the sections of HearingFieldRows in their given order, one block
 * per section, and holds the formatters for site, phone and entry date. The formatters share no
 * changing state, and phone or date text they cannot interpret is handed back instead of raising
 * an error.
 */
#include "hearing_summary_rows.h"

#include "hearing_field_rows.h"
#include "models/hearing_form_data.h"
#include "project_site.h"
#include "utils/text_util.h"

#include <QDate>
#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The first day belongs to the era, and the offset is one less than its first calendar year, so
// 2019 - 2018 gives year 1.
struct Era
{
    QStringView name;
    QDate firstDay;
    int offset; // era year = year - offset
};

const std::array<Era, 5> &eras()
{
    // Newest first: the first era that has begun by a date applies.
    static const std::array<Era, 5> list{{
        {u"令和", QDate(2019, 5, 1), 2018},
        {u"平成", QDate(1989, 1, 8), 1988},
        {u"昭和", QDate(1926, 12, 25), 1925},
        {u"大正", QDate(1912, 7, 30), 1911},
        {u"明治", QDate(1868, 1, 25), 1867},
    }};
    return list;
}

// A four-digit year, two-digit month and day, and an optional time part.
std::optional<QDate> parseIsoDate(const QString &text)
{
    // Anchored, so the whole text must fit: 2025-3-7 fails for want of two-digit parts. The dot
    // option lets the time part contain line breaks.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(u"(\\d{4})-(\\d{2})-(\\d{2})(?:[T ].*)?"_s),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks digits only; a date such as 2025-02-30 gets this far and is rejected by
    // isValid.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

namespace HearingSummaryRows {

QString _displayProjectSite(const HearingFormData &record)
{
    // With no unset wording, a site that was entered is shown untrimmed, and a blank one stays
    // blank.
    return ProjectSite::label({record.projectSiteMissing, record.projectSiteSameAsCurrent, record.currentAddress,
                               record.projectSite},
                              {.missing = u"なし"_s, .unset = std::nullopt});
}

QString _formatPhone(QStringView phone)
{
    QString digits;
    for (const QChar ch : phone) {
        // Only ASCII digits count. A number typed in full-width digits collects none and is
        // returned as entered.
        if (ch >= u'0' && ch <= u'9')
            digits += ch;
    }
    if (digits.size() == 11)
        return digits.left(3) + u'-' + digits.mid(3, 4) + u'-' + digits.mid(7);
    if (digits.size() == 10)
        return digits.left(2) + u'-' + digits.mid(2, 4) + u'-' + digits.mid(6);
    return phone.toString();
}

QString _formatEntryDateWareki(QStringView entryDate)
{
    const QString trimmed = TextUtil::trimmed(entryDate.toString());
    if (trimmed.isEmpty())
        return {};
    // Other era names need no test here: they fail the parse below and come back trimmed as well.
    if (trimmed.startsWith(u"令和") || trimmed.startsWith(u"平成") || trimmed.startsWith(u"昭和"))
        return trimmed;
    QString iso = trimmed;
    iso.replace(u'/', u'-');
    const std::optional<QDate> date = parseIsoDate(iso);
    if (!date)
        return trimmed;
    for (const Era &era : eras()) {
        // 2019-04-30 is before the first entry's start, so it falls to the second: 2019 - 1988 =
        // 31.
        if (era.firstDay <= *date) {
            const int year = date->year() - era.offset;
            return era.name.toString() + (year == 1 ? u"元"_s : QString::number(year)) + u"年"_s
                + QString::number(date->month()) + u"月"_s + QString::number(date->day()) + u"日"_s;
        }
    }
    return trimmed;
}

QList<Block> build(const HearingFormData &record)
{
    QList<Block> blocks;
    const QList<HearingFieldRows::Section> sections = HearingFieldRows::sections(record);
    for (const HearingFieldRows::Section &section : sections)
        blocks.append({section.summaryTitle.toString(), HearingFieldRows::rows(section, HearingFieldRows::View::Summary, record)});
    return blocks;
}

} // namespace HearingSummaryRows
