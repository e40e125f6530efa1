#pragma once

#include "app_export.h"

#include <QAccessibleWidget>
#include <QHash>

class SavedAnswersTable;

// The saved answers table as accessibility clients see it. Qt's own table
// interface cannot be extended (it is private), and it shows the button cells
// as empty: here every cell of a row offers the row's actions by name
// ("山田 太郎さんの回答を削除"), the button cells hold their buttons, and the
// headings sort when pressed. Children are numbered as QTableView numbers
// them in its focus and selection events: the headings first, then the cells
// row by row.
class POLANICA_APP_EXPORT SavedAnswersTableAccessible final : public QAccessibleWidget,
                                                              public QAccessibleTableInterface
{
public:
    explicit SavedAnswersTableAccessible(SavedAnswersTable *table);
    ~SavedAnswersTableAccessible() override;
    Q_DISABLE_COPY_MOVE(SavedAnswersTableAccessible)

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    SavedAnswersTable *table() const;
    // The cell at `row` (-1 for the headings) and `column`, made once and
    // kept until the rows change.
    QAccessibleInterface *cell(int row, int column) const;

private:
    void dropCells();

    mutable QHash<quint64, QAccessible::Id> m_cells;
};
