/*
 * Presents the table to accessibility clients as headings and cells, read live from the view's
 * model, selection and header. The table interface makes cell interfaces on demand in cell(),
 * registers them with QAccessible and remembers their ids in m_cells, keyed by place; a model
 * change or its own destruction drops them. A cell knows only its table, row and column, and asks
 * the table anew for its text, rectangle, state and actions. Heading presses become sortByColumn()
 * calls and row actions go through triggerRowAction(). Row -1 stands for the headings, so child
 * numbers run one row ahead of the model's rows.
 */
#include "saved_answers_table_accessible.h"

#include "saved/saved_answers_model.h"
#include "saved_answers_table.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// One cell, or one heading when its row is -1. It holds only its place, so
// it never outlives what it reads: a cell whose row is gone is invalid.
class SavedAnswersCellAccessible final : public QAccessibleInterface,
                                         public QAccessibleTableCellInterface,
                                         public QAccessibleActionInterface
{
public:
    SavedAnswersCellAccessible(SavedAnswersTable *table, int row, int column)
        : m_table(table)
        , m_row(row)
        , m_column(column)
    {
    }

    // Checked anew at each call, since the model may have shrunk after the cell was made. Row -1
    // passes, as that is a heading. The test of m_table must come first: it is null once the table
    // is destroyed, and the other tests dereference it.
    bool isValid() const override
    {
        return m_table && m_row >= -1 && m_row < m_table->model()->rowCount() && m_column >= 0
               && m_column < m_table->model()->columnCount();
    }
    // A cell has no QObject behind it, so clients can reach it only through the id it is
    // registered under.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_table ? m_table->window()->windowHandle() : nullptr; }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_table.data()); }
    int childCount() const override { return int(buttons().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAbstractButton *> shown = buttons();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // qobject_cast gives null for anything but a button, and the list holds no null, so a
        // foreign child yields -1.
        return child ? int(buttons().indexOf(qobject_cast<QAbstractButton *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QAbstractButton *button : buttons()) {
            // The point is in screen coordinates, so each button's rectangle is moved to the
            // screen before the test.
            if (QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(button);
        }
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const QAbstractItemModel *model = m_table->model();
        if (m_row < 0) {
            // A heading has a name and a description; a cell below has a name only.
            if (t == QAccessible::Name)
                return model->headerData(m_column, Qt::Horizontal).toString();
            if (t == QAccessible::Description)
                return u"押すと並べ替えます"_s;
            return {};
        }
        if (t != QAccessible::Name)
            return {};
        if (m_column == SavedAnswersModel::Actions) {
            // The cell's buttons, by what they say.
            QStringList names;
            const QList<SavedAnswersTable::RowAction> actions = m_table->rowActions(m_row);
            for (const SavedAnswersTable::RowAction action : actions) {
                // Attachments is left out of the cell's name, though actionNames() still offers it
                // as an action.
                if (action != SavedAnswersTable::RowAction::Attachments)
                    names << m_table->rowActionName(m_row, action);
            }
            return names.join(u'、');
        }
        return model->index(m_row, m_column).data(Qt::AccessibleTextRole).toString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (m_row < 0) {
            const QHeaderView *header = m_table->horizontalHeader();
            // sectionViewportPosition() takes the header's scroll offset into account, so the
            // rectangle follows horizontal scrolling.
            const QPoint origin = header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(m_column), 0));
            return QRect(origin, QSize(header->sectionSize(m_column), header->height()));
        }
        // visualRect() answers in viewport coordinates, so it must be mapped from the viewport;
        // mapping from the table itself would be off by the height of the header.
        const QRect shown = m_table->visualRect(m_table->model()->index(m_row, m_column));
        return QRect(m_table->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect viewport = m_table->viewport()->rect();
        if (m_row >= 0) {
            const QModelIndex index = m_table->model()->index(m_row, m_column);
            state.selectable = true;
            state.focusable = true;
            // Selection is judged by the whole row, as in isSelected(), so the cells of one row
            // agree.
            state.selected = m_table->selectionModel()->isRowSelected(m_row, {});
            // The current cell claims the focus only while the table itself has it, not while a
            // button within the cell does.
            state.focused = m_table->hasFocus() && m_table->currentIndex() == index;
            // A cell scrolled out of view stays a child and is only marked as out of sight, so
            // child numbers don't depend on scrolling.
            if (!viewport.intersects(m_table->visualRect(index)))
                state.invisible = state.offscreen = true;
        }
        return state;
    }

    // The class has several bases at different offsets, so the pointer must be cast to the wanted
    // base before it becomes a void pointer. Returning a plain `this` would make the caller use
    // the wrong virtual table.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // The table cell.
    bool isSelected() const override { return isValid() && m_row >= 0 && m_table->selectionModel()->isRowSelected(m_row, {}); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        // A heading has no heading of its own, and without the table there is nobody to ask for
        // one.
        if (m_row < 0 || !m_table)
            return {};
        return {accessibleTable()->cell(-1, m_column)};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    QAccessibleInterface *table() const override { return parent(); }

    // A heading sorts; every cell of a row offers all the row's actions, so
    // they are at hand wherever the focus stands on it.
    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        if (m_row < 0)
            return {pressAction()};
        QStringList names;
        const QList<SavedAnswersTable::RowAction> actions = m_table->rowActions(m_row);
        for (const SavedAnswersTable::RowAction action : actions)
            names << m_table->rowActionName(m_row, action);
        return names;
    }
    QString localizedActionName(const QString &name) const override
    {
        // Row action names are passed on as the table words them; only the heading's press action
        // gets a label of its own here.
        return m_row < 0 && name == pressAction() ? u"並べ替え"_s : name;
    }
    QString localizedActionDescription(const QString &name) const override { return localizedActionName(name); }
    void doAction(const QString &name) override
    {
        if (!isValid())
            return;
        if (m_row < 0) {
            if (name == pressAction())
                sortByHeading();
            return;
        }
        // The name is looked up among the actions the row offers now, so one it no longer offers
        // does nothing. If two actions bore the same name, the first would run.
        const QList<SavedAnswersTable::RowAction> actions = m_table->rowActions(m_row);
        for (const SavedAnswersTable::RowAction action : actions) {
            if (m_table->rowActionName(m_row, action) == name) {
                m_table->triggerRowAction(m_row, action);
                // Leave at once: if the action changes the rows, modelChange() may already have
                // deleted this cell, so no member may be read after the trigger.
                return;
            }
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    SavedAnswersTableAccessible *accessibleTable() const
    {
        // The cast is unchecked. It holds only if the interface QAccessible gives for this table
        // is a SavedAnswersTableAccessible.
        return static_cast<SavedAnswersTableAccessible *>(parent());
    }

    // The buttons the table has made for this cell, while its row is near
    // the view.
    QList<QAbstractButton *> buttons() const
    {
        if (!isValid() || m_row < 0)
            return {};
        QWidget *cell = m_table->rowButtons(m_row, m_column);
        // A cell without buttons at present gives an empty list, so childCount() can change as the
        // view scrolls.
        return cell ? cell->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
    }

    // As a click on the heading does: ascending first, then the other way.
    void sortByHeading()
    {
        if (m_column == SavedAnswersModel::Actions)
            return;
        QHeaderView *header = m_table->horizontalHeader();
        // With the indicator on column 2 ascending, pressing heading 2 sorts descending and
        // pressing it again sorts ascending; pressing heading 0 instead starts ascending there.
        // sortByColumn() moves the indicator, which is how the next press knows the order.
        const Qt::SortOrder order = header->sortIndicatorSection() == m_column
                                            && header->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        m_table->sortByColumn(m_column, order);
    }

    QPointer<SavedAnswersTable> m_table;
    // -1 for a heading, otherwise a row of the model. It is never adjusted when rows move, which
    // is why the table interface throws its cells away then.
    int m_row;
    int m_column;
};

} // namespace

SavedAnswersTableAccessible::SavedAnswersTableAccessible(SavedAnswersTable *table)
    : QAccessibleWidget(table, QAccessible::Table)
{
}

SavedAnswersTableAccessible::~SavedAnswersTableAccessible()
{
    // QAccessible owns the registered cells and would keep them after this interface has gone.
    dropCells();
}

SavedAnswersTable *SavedAnswersTableAccessible::table() const
{
    // The constructor accepts nothing but a SavedAnswersTable, so the static cast holds.
    return static_cast<SavedAnswersTable *>(widget());
}

void *SavedAnswersTableAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int SavedAnswersTableAccessible::columnCount() const
{
    return table()->model()->columnCount();
}

int SavedAnswersTableAccessible::rowCount() const
{
    return table()->model()->rowCount();
}

int SavedAnswersTableAccessible::childCount() const
{
    // The extra row is the headings: 3 rows of 5 columns make (3 + 1) * 5 = 20 children, the first
    // 5 of them headings.
    return (rowCount() + 1) * columnCount();
}

QAccessibleInterface *SavedAnswersTableAccessible::cell(int row, int column) const
{
    if (row < -1 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    // The row goes into the upper 32 bits and the column into the lower. Adding 1 makes the
    // headings row 0 of the key: row -1, column 2 gives 2, and row 0, column 2 gives 4294967296 +
    // 2.
    const quint64 key = (quint64(quint32(row + 1)) << 32) | quint32(column);
    if (const auto found = m_cells.constFind(key); found != m_cells.cend()) {
        // A remembered id may belong to an interface deleted in the meantime; the lookup then
        // gives null, and a new cell replaces the entry below.
        if (QAccessibleInterface *known = QAccessible::accessibleInterface(*found))
            return known;
    }
    auto *made = new SavedAnswersCellAccessible(table(), row, column);
    // Registering hands the cell over to QAccessible, so it must be removed with
    // deleteAccessibleInterface() and not with delete.
    m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

QAccessibleInterface *SavedAnswersTableAccessible::cellAt(int row, int column) const
{
    // Row -1 is a convention of this class. It is refused here because cell() would accept it and
    // return a heading as a data cell.
    return row >= 0 ? cell(row, column) : nullptr;
}

QAccessibleInterface *SavedAnswersTableAccessible::child(int index) const
{
    const int columns = columnCount();
    // No columns means no children, and the division below would be by zero.
    if (index < 0 || columns == 0)
        return nullptr;
    // With 5 columns, child 3 is heading 3 (3 / 5 - 1 = -1), and child 7 is row 0, column 2. An
    // index past the end gives a row that cell() turns away with null.
    return cell(index / columns - 1, index % columns);
}

int SavedAnswersTableAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // A cell of another table would have a row and column too, and would pass for one of ours
    // without the check of its parent.
    if (!child || child->parent() != this)
        return -1;
    const QAccessibleTableCellInterface *place = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    if (!place)
        return -1;
    // The inverse of child(): with 5 columns, row 0, column 2 gives (0 + 1) * 5 + 2 = 7. The two
    // must be changed together.
    return (place->rowIndex() + 1) * columnCount() + place->columnIndex();
}

QAccessibleInterface *SavedAnswersTableAccessible::childAt(int x, int y) const
{
    SavedAnswersTable *view = table();
    QHeaderView *header = view->horizontalHeader();
    const QPoint inHeader = header->viewport()->mapFromGlobal(QPoint(x, y));
    // Beyond the last heading logicalIndexAt() gives -1, which cell() answers with null.
    if (header->isVisible() && header->viewport()->rect().contains(inHeader))
        return cell(-1, header->logicalIndexAt(inHeader.x()));
    const QPoint inView = view->viewport()->mapFromGlobal(QPoint(x, y));
    // indexAt() expects viewport coordinates and gives an invalid index for the empty space around
    // the rows.
    const QModelIndex index = view->indexAt(inView);
    return index.isValid() ? cell(index.row(), index.column()) : nullptr;
}

int SavedAnswersTableAccessible::selectedCellCount() const
{
    // Only fully selected rows count: 2 of them with 5 columns make 10, the number of cells
    // selectedCells() lists.
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface *> SavedAnswersTableAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    const QList<int> rows = selectedRows();
    for (const int row : rows) {
        for (int column = 0; column < columnCount(); ++column)
            cells << cell(row, column);
    }
    return cells;
}

QString SavedAnswersTableAccessible::columnDescription(int column) const
{
    return table()->model()->headerData(column, Qt::Horizontal).toString();
}

QString SavedAnswersTableAccessible::rowDescription(int row) const
{
    return table()->model()->index(row, SavedAnswersModel::Name).data(Qt::AccessibleTextRole).toString();
}

int SavedAnswersTableAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

QList<int> SavedAnswersTableAccessible::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = table()->selectionModel()->selectedRows();
    // The rows come in the selection model's order, which need not be from top to bottom.
    for (const QModelIndex &index : selected)
        rows << index.row();
    return rows;
}

bool SavedAnswersTableAccessible::isRowSelected(int row) const
{
    return table()->selectionModel()->isRowSelected(row, {});
}

bool SavedAnswersTableAccessible::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    // Making the cell current lets the view select by its own selection mode, and moves the focus
    // cell along with the selection.
    table()->setCurrentIndex(table()->model()->index(row, SavedAnswersModel::Name));
    return true;
}

bool SavedAnswersTableAccessible::unselectRow(int row)
{
    if (!isRowSelected(row))
        return false;
    // This clears the whole selection, hence the check that the row is part of it. The current
    // index stays where it is.
    table()->selectionModel()->clearSelection();
    return true;
}

void SavedAnswersTableAccessible::modelChange(QAccessibleTableModelChangeEvent *)
{
    // Rows came, went or moved: a kept cell would name another row now.
    dropCells();
}

void SavedAnswersTableAccessible::dropCells()
{
    // The ids are copied and the hash emptied before anything is deleted, so cell() can't find an
    // entry that is on its way out.
    const QList<QAccessible::Id> ids = m_cells.values();
    m_cells.clear();
    for (const QAccessible::Id id : ids) {
        // Some ids may have lost their interface already; those are passed over.
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
    }
}
