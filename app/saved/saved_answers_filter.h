#pragma once

#include "saved_list_entry.h"
#include "saved_search_index.h"
#include "utils/search_text.h"

#include <QAbstractProxyModel>
#include <QCollator>

#include <memory>
#include <optional>
#include <vector>

class SavedAnswersModel;

// The saved answers as the list shows them: only the rows of one kind when
// asked, only those the search finds (name, reading, telephone in any width
// and any part of the number, site; widths and kana folded), sorted by the
// clicked column (texts in Japanese collation: kana of either script together
// in gojūon order, widths alike; names by their reading, then as written).
// Nothing of this changes what is stored.
//
// It keeps its own index of the rows shown: the source rows in the sort
// order, and of those the rows the search and the kind leave. A search or a
// kind changes the index in one pass over the rows and tells the views once,
// as a change of layout (the current row and the selection follow their
// rows, or go with them), never as one removal or insertion per run of rows,
// which costs a view and its headers time in proportion to the rows for
// every run. A search that only narrows the last one looks only at the rows
// it left. The source only ever replaces its rows (a reset), and so does this.
class SavedAnswersFilter final : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit SavedAnswersFilter(QObject *parent = nullptr);
    ~SavedAnswersFilter() override;
    Q_DISABLE_COPY_MOVE(SavedAnswersFilter)

    void setSearch(const QString &text);
    QString search() const { return m_search; }
    void setKind(std::optional<SavedListEntry::Kind> kind);

    // A SavedAnswersModel.
    void setSourceModel(QAbstractItemModel *model) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

private:
    enum class Pass { AllRows, ShownRows };

    const SavedAnswersModel *source() const;
    bool accepts(const SavedListEntry &entry) const;
    // Every source row in the order of the sort column.
    std::vector<int> sortedRows() const;
    // The rows of `from` the search and the kind leave, in that order.
    std::vector<int> shownRows(const std::vector<int> &from) const;
    void indexShownRows();
    // Takes `sorted` and shows what the search and the kind leave of it (of
    // the rows shown, when narrowing), telling the views of the change once,
    // with the persistent indexes (current row, selection, row buttons)
    // carried to their rows or dropped with them.
    void relayout(QAbstractItemModel::LayoutChangeHint hint, std::vector<int> sorted, Pass pass);
    void rebuildFromSource();
    void buildIndex();
    static constexpr int kIndexOnWorkerFrom = 20'000;

    QString m_search;
    SearchText::Query m_query;
    std::optional<SavedListEntry::Kind> m_kind;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QCollator m_collator;
    // The search index of the rows, once made (see buildIndex).
    std::shared_ptr<const SavedSearchIndex> m_index;
    int m_indexGeneration = 0;
    // Every source row, sorted; the rows shown, in that order; and the
    // shown row of each source row (-1 for none).
    std::vector<int> m_sorted;
    std::vector<int> m_shown;
    std::vector<int> m_shownRowOf;
};
