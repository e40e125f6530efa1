#pragma once

#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "utils/local_date_time.h"

#include <QString>
#include <QStringList>

#include <optional>

// One row of the saved answers list: a finished interview or a telephone
// draft, with what the table shows of it. Built when the list is loaded and
// never changed.
struct SavedListEntry
{
    enum class Kind { Saved, Draft };

    Kind kind = Kind::Saved;
    QString displayName;
    QString telephone;
    QString siteLabel;
    LocalDateTime timeStamp;
    // "-" for a saved interview, the draft's step label otherwise.
    QString stepLabel;
    QStringList attachments;
    std::optional<SavedHearing> saved;
    std::optional<DraftHearing> draft;
    // The folded texts the search field looks in (SearchText::fold), and the
    // telephone's digits, for searches by number.
    QString searchText;
    QString telephoneDigits;

    bool isDraft() const { return kind == Kind::Draft; }
};
