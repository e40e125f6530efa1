#pragma once

#include "saved_list_entry.h"
#include "utils/search_text.h"

#include <QCollator>
#include <QSortFilterProxyModel>

#include <optional>
#include <vector>

// The saved answers as the list shows them: only the rows of one kind when
// asked, only those the search finds (name, reading, telephone in any width
// and any part of the number, site; widths and kana folded), sorted by the
// clicked column by the model's SortRole (texts in Japanese collation: kana
// of either script together in gojūon order, widths alike). Nothing of this
// changes what is stored.
class SavedAnswersFilter final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SavedAnswersFilter(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SavedAnswersFilter)

    void setSearch(const QString &text);
    QString search() const { return m_search; }
    void setKind(std::optional<SavedListEntry::Kind> kind);

    void setSourceModel(QAbstractItemModel *model) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Compares keys made once per sort from each row's SortRole: thousands
    // of rows sort without a QVariant or a collation per comparison.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // The sort keys of one column, one per source row: numbers, or the
    // collation keys of texts.
    struct SortKeys
    {
        int column = -1;
        std::vector<qint64> numbers;
        std::vector<QCollatorSortKey> texts;
    };
    const SortKeys &sortKeys(int column) const;

    QString m_search;
    SearchText::Query m_query;
    std::optional<SavedListEntry::Kind> m_kind;
    QCollator m_collator;
    mutable std::optional<SortKeys> m_sortKeys;
};
