#include "saved_answers_filter.h"

#include "saved_answers_model.h"
#include "utils/search_text.h"

SavedAnswersFilter::SavedAnswersFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_collator(QLocale(QLocale::Japanese, QLocale::Japan))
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

void SavedAnswersFilter::setSourceModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *previous = sourceModel())
        disconnect(previous, nullptr, this, nullptr);
    // Connected before the proxy's own handlers, which sort again: the keys
    // are gone by then and made anew from the changed rows.
    if (model) {
        const auto forget = [this] { m_sortKeys.reset(); };
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forget);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
        connect(model, &QAbstractItemModel::dataChanged, this, forget);
    }
    QSortFilterProxyModel::setSourceModel(model);
}

const SavedAnswersFilter::SortKeys &SavedAnswersFilter::sortKeys(int column) const
{
    const QAbstractItemModel *model = sourceModel();
    const int rows = model->rowCount();
    if (m_sortKeys && m_sortKeys->column == column)
        return *m_sortKeys;
    SortKeys keys;
    keys.column = column;
    // A column's keys are all texts or all numbers, as its first row's.
    const bool texts = rows > 0 && model->index(0, column).data(sortRole()).typeId() == QMetaType::QString;
    for (int row = 0; row < rows; ++row) {
        const QVariant key = model->index(row, column).data(sortRole());
        if (texts)
            keys.texts.push_back(m_collator.sortKey(key.toString()));
        else
            keys.numbers.push_back(key.toLongLong());
    }
    return m_sortKeys.emplace(std::move(keys));
}

bool SavedAnswersFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const SortKeys &keys = sortKeys(left.column());
    const auto l = size_t(left.row());
    const auto r = size_t(right.row());
    if (!keys.texts.empty())
        return keys.texts.at(l).compare(keys.texts.at(r)) < 0;
    return keys.numbers.at(l) < keys.numbers.at(r);
}

bool SavedAnswersFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // The row's texts are read where they are, without a copy.
    const SavedListEntry &entry = static_cast<const SavedAnswersModel *>(sourceModel())->entry(sourceRow);
    if (m_kind && entry.kind != *m_kind)
        return false;
    return m_query.isEmpty() || m_query.matches(entry.searchText, entry.telephoneDigits);
}
