#pragma once

#include "saved_list_entry.h"
#include "search_text.h"

#include <QSortFilterProxyModel>

#include <optional>

// The saved answers as the list shows them: only the rows of one kind when
// asked, only those the search finds (name, reading, telephone in any width
// and any part of the number, site; widths and kana folded), sorted by the
// clicked column. Nothing of this changes what is stored.
class SavedAnswersFilter final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SavedAnswersFilter(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SavedAnswersFilter)

    void setSearch(const QString &text);
    QString search() const { return m_search; }
    void setKind(std::optional<SavedListEntry::Kind> kind);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Compares the entries themselves: thousands of rows sort without a
    // QVariant per comparison.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString m_search;
    SearchText::Query m_query;
    std::optional<SavedListEntry::Kind> m_kind;
};
