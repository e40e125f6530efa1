#pragma once

#include "utils/local_date_time.h"

#include <QString>
#include <QStringView>

// One row of the saved answers list: a finished interview or a telephone
// draft, with what the table shows of it, never the record itself (that is
// read by its key when a row is opened). Built when the list is loaded and
// never changed.
struct SavedListEntry
{
    enum class Kind { Saved, Draft };

    Kind kind = Kind::Saved;
    // The interview's id, or the draft's telephone key.
    QString key;
    QString displayName;
    // The reading of the name as the customer gave it ("" when none).
    QString reading;
    QString telephone;
    QString siteLabel;
    LocalDateTime timeStamp;
    // "-" for a saved interview, the draft's step label otherwise.
    QString stepLabel;
    int attachmentCount = 0;
    // The folded texts the search field looks in (SearchText::fold), and the
    // telephone's digits, for searches by number.
    QString searchText;
    QString telephoneDigits;
    // Where the row stands among all rows loaded with it ordered by name (the
    // reading, then the name as written; rows without a name last), worked
    // out with them off the UI thread (SavedList::orderByName); -1 unknown.
    int nameOrder = -1;

    bool isDraft() const { return kind == Kind::Draft; }
    // False for a record stored without a name (shown as "お名前未入力").
    bool hasName() const { return displayName != unnamedText(); }
    static QStringView unnamedText() { return u"お名前未入力"; }
};
