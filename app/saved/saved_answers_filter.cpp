#include "saved_answers_filter.h"

#include "saved_answers_model.h"
#include "search_text.h"

SavedAnswersFilter::SavedAnswersFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(SavedAnswersModel::SortRole);
    setDynamicSortFilter(true);
}

void SavedAnswersFilter::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    // Folded and split once per keystroke, not once per row.
    m_query = SearchText::Query(text);
    invalidateRowsFilter();
}

void SavedAnswersFilter::setKind(std::optional<SavedListEntry::Kind> kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    invalidateRowsFilter();
}

bool SavedAnswersFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto *model = qobject_cast<const SavedAnswersModel *>(sourceModel());
    if (!model)
        return QSortFilterProxyModel::lessThan(left, right);
    const SavedListEntry &a = model->entry(left.row());
    const SavedListEntry &b = model->entry(right.row());
    switch (left.column()) {
    case SavedAnswersModel::UpdatedAt:
        return a.timeStamp < b.timeStamp;
    case SavedAnswersModel::Attachments:
        return a.attachmentCount < b.attachmentCount;
    case SavedAnswersModel::Kind:
        return int(a.kind) < int(b.kind);
    default:
        return left.data().toString() < right.data().toString();
    }
}

bool SavedAnswersFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // The row's texts are read where they are, without a copy.
    const SavedListEntry &entry = static_cast<const SavedAnswersModel *>(sourceModel())->entry(sourceRow);
    if (m_kind && entry.kind != *m_kind)
        return false;
    return m_query.isEmpty() || m_query.matches(entry.searchText, entry.telephoneDigits);
}
