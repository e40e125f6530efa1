#pragma once

#include "utils/local_date_time.h"
#include "utils/row.h"

#include <QList>
#include <QString>
#include <QStringList>

class HearingFormData;

// What the customer's copy of an interview prints, taken from the record as
// plain texts: the document can then be laid out on another thread while the
// record goes on being edited.
struct CustomerPdfContent
{
    struct Section
    {
        QString title;
        Rows rows;
    };

    // The header box's key/value lines.
    Rows header;
    // Printed only when the customer took part in the lifestyle reflection.
    bool hasLifestyle = false;
    Section lifestyle;
    // 基本情報, 計画概要, 土地について, 住まいへの希望, with their visible rows.
    QList<Section> sections;
    QStringList reviewItems;

    static CustomerPdfContent fromRecord(const LocalDateTime &createdAt, const QString &customerName,
                                         const HearingFormData &record);

    // The rows a section prints: answered ones, without flag rows, with the
    // customer's name labelled "お名前".
    static Rows visibleRows(const Rows &rows);
    // "計画地なし", the trimmed project site, or "未入力".
    static QString siteText(const HearingFormData &record);
};
