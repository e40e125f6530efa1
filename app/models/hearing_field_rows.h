#pragma once

#include "utils/row.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <span>

class HearingFormData;

// The one table of what a record shows as (label, value) rows, section by
// section, for both read-only views: the summary on screen and the customer
// PDF. A row names its label and how its value is read once; where the two
// views differ (a label, a formatting, a row only one of them has) the row
// says so beside it.
namespace HearingFieldRows {

enum class View { Summary, Pdf };

using Read = QString (*)(const HearingFormData &);

struct FieldRow
{
    QStringView label;
    Read read;
    // The PDF's own label, where it differs.
    QStringView pdfLabel = {};
    // The summary's own formatting of the value, where it has one.
    Read summaryRead = nullptr;
    // The PDF's value as printed, where the blank rule (trimmed, "未入力"
    // when blank) does not apply.
    Read pdfRead = nullptr;
    bool summaryOnly = false;
    bool pdfOnly = false;
};

struct Section
{
    QStringView summaryTitle;
    QStringView pdfTitle;
    std::span<const FieldRow> rows;
};

// 基本情報, 計画概要, 土地 (the plot the record has, or the one still to be
// found) and the wishes, in the order both views show them.
QList<Section> sections(const HearingFormData &record);

// The rows `view` shows of `section`: summary values as read (a blank one is
// for the view to show as "未入力"), PDF values trimmed or "未入力".
Rows rows(const Section &section, View view, const HearingFormData &record);

} // namespace HearingFieldRows
