/*
 * Serves a list of saved entries as a flat, read-only table. setEntries swaps the whole list
 * inside one model reset, together with an optional search index, and data turns an entry into
 * display text, a sort key or search text by role and column. SavedAnswersFilter reads the
 * entries, the index and some of the static helpers directly rather than going through data.
 */
#include "saved_answers_model.h"

#include "utils/date_format_jp.h"
#include "utils/search_text.h"
#include "utils/text_util.h"

#include <QThreadPool>

#include <utility>

using namespace Qt::StringLiterals;

SavedAnswersModel::SavedAnswersModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

SavedAnswersModel::~SavedAnswersModel()
{
    releaseLater(std::move(m_entries));
}

// Shorter lists are freed right here, when the parameter goes out of scope. Where another copy
// shares the data, only this reference goes.
void SavedAnswersModel::releaseLater(QList<SavedListEntry> entries)
{
    // Freeing the texts of many thousands of rows takes a while: not on the UI thread.
    if (entries.size() > 100)
        QThreadPool::globalInstance()->start([entries = std::move(entries)]() mutable { entries.clear(); });
}

void SavedAnswersModel::setEntries(QList<SavedListEntry> entries, std::shared_ptr<const SavedSearchIndex> index)
{
    beginResetModel();
    QList<SavedListEntry> previous = std::exchange(m_entries, std::move(entries));
    // Compares with the new m_entries, so it has to follow the exchange. Only the count is
    // checked: an index of 499 rows given with 500 entries is dropped, and searchIndex() then
    // returns null.
    m_index = index && index->rowCount() == m_entries.size() ? std::move(index) : nullptr;
    endResetModel();
    // Left until the reset has ended, so the old rows outlive the views' switch to the new ones.
    releaseLater(std::move(previous));
}

int SavedAnswersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int SavedAnswersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SavedAnswersModel::kindText(SavedListEntry::Kind kind)
{
    return kind == SavedListEntry::Kind::Saved ? u"保存済"_s : u"一時保存"_s;
}

qint64 SavedAnswersModel::timeKey(const LocalDateTime &time)
{
    // Microseconds since an epoch of its own.
    const qint64 seconds = (qint64(time.hour()) * 60 + time.minute()) * 60 + time.second();
    // A day is 86,400,000,000 microseconds, more than the time of day adds, so a later date sorts
    // higher whatever the time. 01:02:03 adds 3,723 seconds, or 3,723,000,000.
    return time.date().toJulianDay() * 86'400'000'000LL + seconds * 1'000'000 + time.microsecond();
}

QString SavedAnswersModel::telephoneText(const SavedListEntry &entry)
{
    // A telephone of blanks alone counts as empty, but one with text keeps its surrounding blanks.
    return TextUtil::trimmed(entry.telephone).isEmpty() ? u"-"_s : entry.telephone;
}

QString SavedAnswersModel::nameSortText(const SavedListEntry &entry)
{
    const QString reading = TextUtil::trimmed(entry.reading);
    return reading.isEmpty() ? entry.displayName : reading;
}

QVariant SavedAnswersModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const SavedListEntry &entry = m_entries.at(index.row());
    switch (role) {
    case KindRole:
        return int(entry.kind);
    case SearchRole:
        return entry.searchText;
    case DigitsRole:
        return entry.telephoneDigits;
    case SortRole:
        if (index.column() == Kind)
            return int(entry.kind);
        if (index.column() == UpdatedAt)
            return timeKey(entry.timeStamp);
        if (index.column() == Name)
            return nameSortText(entry);
        if (index.column() == Attachments)
            return entry.attachmentCount;
        // The remaining columns sort by their display text; Actions has none and yields an empty
        // value.
        return data(index, Qt::DisplayRole);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (Column(index.column())) {
        case Kind:
            return kindText(entry.kind);
        case Name:
            return entry.displayName;
        case Telephone:
            return telephoneText(entry);
        case Site:
            return entry.siteLabel;
        case UpdatedAt:
            return DateFormatJp::formatCreatedAtJa(entry.timeStamp);
        case Step:
            return entry.stepLabel;
        case Attachments:
            return u"%1件"_s.arg(entry.attachmentCount);
        case Actions:
        case ColumnCount:
            return {};
        }
        return {};
    case Qt::ToolTipRole:
        if (index.column() == Site)
            return entry.siteLabel;
        return {};
    default:
        return {};
    }
}

QVariant SavedAnswersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles{u"種別"_s,     u"お名前"_s,   u"電話番号"_s, u"計画地"_s,
                                    u"更新日時"_s, u"再開位置"_s, u"添付資料"_s, u"操作"_s};
    // The titles stand in the order of Column and must change with it. A section out of range
    // yields an empty string.
    return titles.value(section);
}
