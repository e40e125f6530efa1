#pragma once

#include "saved_list_entry.h"
#include "saved_search_index.h"

#include <QAbstractTableModel>
#include <QList>

#include <memory>

// The rows of the saved answers list as a table: one row per entry, the eight
// columns of the list. Display texts are what the cells show; SortRole gives
// each column's sort key (the kind, the time stamp itself for "更新日時", the
// attachment count, the reading for "お名前" where one was given; the
// displayed text otherwise).
class SavedAnswersModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Kind, Name, Telephone, Site, UpdatedAt, Step, Attachments, Actions, ColumnCount };
    enum Role { SortRole = Qt::UserRole + 1, KindRole, SearchRole, DigitsRole };

    explicit SavedAnswersModel(QObject *parent = nullptr);
    ~SavedAnswersModel() override;
    Q_DISABLE_COPY_MOVE(SavedAnswersModel)

    // `index`, when given, is the search index of exactly these entries.
    void setEntries(QList<SavedListEntry> entries, std::shared_ptr<const SavedSearchIndex> index = nullptr);
    const std::shared_ptr<const SavedSearchIndex> &searchIndex() const { return m_index; }
    const QList<SavedListEntry> &entries() const { return m_entries; }
    const SavedListEntry &entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString kindText(SavedListEntry::Kind kind);
    // "-" for a blank telephone, the telephone as stored otherwise.
    static QString telephoneText(const SavedListEntry &entry);
    // What a name sorts by first: its reading, or the name where none was given.
    static QString nameSortText(const SavedListEntry &entry);
    // Orders local date-times as numbers.
    static qint64 timeKey(const LocalDateTime &time);

private:
    static void releaseLater(QList<SavedListEntry> entries);

    QList<SavedListEntry> m_entries;
    std::shared_ptr<const SavedSearchIndex> m_index;
};
