#pragma once

#include "utils/row.h"

#include <QList>
#include <QString>
#include <QStringView>

class HearingFormData;

// The read-only summary of a whole record: titled blocks of (label, value)
// rows, built here the way the PDF's rows are built, drawn by the summary
// view. Values are as stored except where a formatter is named; an empty
// value is for the view to show as "未入力".
namespace HearingSummaryRows {

struct Block
{
    QString title;
    Rows rows;

    friend bool operator==(const Block &, const Block &) = default;
};

// "基本情報", "計画概要", "土地情報" and "ポラニカ".
QList<Block> build(const HearingFormData &record);

QString _displayProjectSite(const HearingFormData &record);

// 11 digits as 3-4-4, 10 digits as 2-4-4 (non-digits dropped first); any
// other count: the input as it is.
QString _formatPhone(QStringView phone);

// An entry date (2025/03/07) in the era calendar (令和7年3月7日); a date
// already in an era, one that does not parse, or one before 1868-01-25 as the
// trimmed input.
QString _formatEntryDateWareki(QStringView entryDate);

} // namespace HearingSummaryRows
