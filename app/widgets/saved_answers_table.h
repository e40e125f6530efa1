#pragma once

#include "app_export.h"

#include <QHash>
#include <QList>
#include <QTableView>

#include <array>
#include <functional>

class SavedAnswersFilter;
class SavedAnswersModel;
class SavedAnswersTableCell;
struct SavedListEntry;

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

// The table of the saved answers list: a model/view table whose button cells
// ("開く" under the attachments, "修正"/"詳細"/"再開"/"削除") are real buttons
// made only for the rows in view, so thousands of rows cost nothing. The
// buttons report the row they stand on (a row of the model, not of the view).
class POLANICA_APP_EXPORT SavedAnswersTable final : public QTableView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 64;

    // What can be done with a row, as its buttons and its menu offer it.
    enum class RowAction { Resume, Edit, Detail, Attachments, Delete };

    SavedAnswersTable(SavedAnswersModel *model, SavedAnswersFilter *filter, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SavedAnswersTable)

    // The model row shown at view row `row`.
    int sourceRow(int row) const;
    // The buttons of the view row `row`, when it is in view.
    QWidget *rowButtons(int row, int column) const;
    // The view row under the pointer, or -1.
    int hoveredRow() const { return m_hoveredRow; }

    // The row's actions as a menu at `position` (in the viewport): each of
    // its buttons, and the sort orders of the headings. Opened by a right
    // click, the menu key and Shift+F10; the menu is the table's child.
    QMenu *openRowMenu(int row, const QPoint &position);
    // What a row's button and its menu entry are called for a screen reader:
    // "山田 太郎さんの回答を削除".
    static QString actionName(const SavedListEntry &entry, const QString &action);
    // The actions of view row `row`, in the order its buttons stand on screen
    // and its menu lists them,
    // each named with the row; and doing one as its button does.
    QList<RowAction> rowActions(int row) const;
    QString rowActionName(int row, RowAction action) const;
    void triggerRowAction(int row, RowAction action);

Q_SIGNALS:
    void openDetailRequested(int sourceRow);
    void editRequested(int sourceRow);
    void resumeRequested(int sourceRow);
    void deleteRequested(int sourceRow);
    void attachmentsRequested(int sourceRow);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // A row's button taking the focus makes its row the current one.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void emitRowAction(int sourceRow, RowAction action);
    void scheduleButtons();
    // Binds cells to the rows in view and a screen either side; the others
    // are hidden and kept for the next rows.
    void updateButtons();
    // Frees the cells of rows that are not shown or not kept (all without `keep`).
    void releaseCells(const std::function<bool(int viewRow)> &keep);
    // A free cell of the right kind (made when there is none), bound to the row.
    SavedAnswersTableCell *takeCell(int sourceRow, int column);
    static quint64 cellKey(int sourceRow, int column);
    void activateRow(const QModelIndex &index);
    void setHoveredRow(int row);
    void fitColumns();

    SavedAnswersModel *m_model;
    SavedAnswersFilter *m_filter;
    // The cells bound to rows, by model row and column; and those free, by kind.
    QHash<quint64, SavedAnswersTableCell *> m_cells;
    std::array<QList<SavedAnswersTableCell *>, 3> m_spareCells;
    bool m_buttonsScheduled = false;
    int m_hoveredRow = -1;
};
