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
    m_foldedSearch = SearchText::fold(text);
    invalidateRowsFilter();
}

void SavedAnswersFilter::setKind(std::optional<SavedListEntry::Kind> kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    invalidateRowsFilter();
}

bool SavedAnswersFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (m_kind && index.data(SavedAnswersModel::KindRole).toInt() != int(*m_kind))
        return false;
    if (m_foldedSearch.trimmed().isEmpty())
        return true;
    return SearchText::matches(index.data(SavedAnswersModel::SearchRole).toString(),
                               index.data(SavedAnswersModel::DigitsRole).toString(), m_foldedSearch);
}
