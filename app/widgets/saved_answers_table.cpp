#include "saved_answers_table.h"

#include "app_accessibility.h"

#include "app_buttons.h"
#include "app_text.h"
#include "saved/saved_answers_filter.h"
#include "saved/saved_answers_model.h"
#include "row_hover_delegate.h"
#include "saved_answers_table_cell.h"
#include "saved_answers_table_header.h"
#include "saved_kind_chip_delegate.h"
#include "touch_targets.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Cells covered by real buttons draw only their row's background.
class BackgroundOnlyDelegate final : public RowHoverDelegate
{
public:
    using RowHoverDelegate::RowHoverDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        paintBackground(painter, option, index);
    }
};

// Up to two lines of the site, then an ellipsis.
class WrappedTextDelegate final : public RowHoverDelegate
{
public:
    using RowHoverDelegate::RowHoverDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        RowHoverDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::WrapText;
        option->textElideMode = Qt::ElideRight;
    }
};

// Each column's width in a 1280-wide window, and the least it gives way to
// in a narrower one, so that the row buttons stay in view: the texts wrap or
// end in "…" first. The buttons' column takes what is left.
struct ColumnWidth
{
    int preferred;
    int minimum;
};
constexpr ColumnWidth kColumnWidths[] = {
    {92, 84},   // 種別: the chip
    {140, 108}, // お名前: "お名前未入力" whole
    {140, 118}, // 電話番号: whole, also with kana input's full-width dashes (at 1024, ASCII only)
    {220, 88},  // 計画地, wrapped
    {168, 124}, // 更新日時, wrapped
    {108, 108}, // 再開位置: every step's label whole ("土地探し希望")
    {80, 72},   // 添付資料: the count and "開く", under the heading
    {292, 280}, // 操作: three buttons
};
static_assert(std::size(kColumnWidths) == SavedAnswersModel::ColumnCount);

// What a row action is called: in the row's menu (and its object name
// there), and after the row's name for a screen reader ("…の回答を削除").
struct RowActionTexts
{
    QString menuText;
    QString menuName;
    QString suffix;
};

RowActionTexts textsOf(SavedAnswersTable::RowAction action)
{
    using Action = SavedAnswersTable::RowAction;
    switch (action) {
    case Action::Resume:
        return {u"再開"_s, u"menuResume"_s, u"を再開"_s};
    case Action::Edit:
        return {u"修正"_s, u"menuEdit"_s, u"を修正"_s};
    case Action::Detail:
        return {u"詳細"_s, u"menuDetail"_s, u"の詳細を見る"_s};
    case Action::Attachments:
        return {u"添付資料を開く"_s, u"menuAttachments"_s, u"の添付資料を開く"_s};
    case Action::Delete:
        break;
    }
    return {u"削除"_s, u"menuDelete"_s, u"を削除"_s};
}

} // namespace

SavedAnswersTable::SavedAnswersTable(SavedAnswersModel *model, SavedAnswersFilter *filter, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_filter(filter)
{
    // Its accessible interface offers the row actions, which Qt's own shows
    // as empty cells.
    AppAccessibility::installFactory();
    setObjectName(u"savedAnswersTable"_s);
    setAccessibleName(u"保存した回答の一覧"_s);
    setHorizontalHeader(new SavedAnswersTableHeader(this));
    filter->setSourceModel(model);
    setModel(filter);
    setSortingEnabled(true);
    sortByColumn(SavedAnswersModel::UpdatedAt, Qt::DescendingOrder);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(true);
    setAlternatingRowColors(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    // Tab leaves the table for the next control; the arrows move the rows.
    setTabKeyNavigation(false);
    TouchTargets::enableFingerScrolling(this);
    verticalHeader()->hide();
    // Uniform rows keep ten thousand of them as cheap as ten.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView *header = horizontalHeader();
    header->setObjectName(u"savedAnswersHeader"_s);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(64);
    header->setStretchLastSection(true);
    fitColumns();

    setItemDelegate(new RowHoverDelegate(this));
    setItemDelegateForColumn(SavedAnswersModel::Kind, new SavedKindChipDelegate(this));
    setItemDelegateForColumn(SavedAnswersModel::Site, new WrappedTextDelegate(this));
    setItemDelegateForColumn(SavedAnswersModel::Attachments, new BackgroundOnlyDelegate(this));
    setItemDelegateForColumn(SavedAnswersModel::Actions, new BackgroundOnlyDelegate(this));

    // The buttons follow the rows in view whatever moves them. New rows
    // (a reload) leave every cell free for whichever row comes.
    connect(filter, &QAbstractItemModel::modelReset, this, [this] {
        releaseCells({});
        scheduleButtons();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &SavedAnswersTable::scheduleButtons);
    connect(filter, &QAbstractItemModel::modelReset, this, [this] { m_hoveredRow = -1; });
    connect(filter, &QAbstractItemModel::layoutChanged, this, [this] { scheduleButtons(); });
    connect(filter, &QAbstractItemModel::rowsInserted, this, &SavedAnswersTable::scheduleButtons);
    connect(filter, &QAbstractItemModel::rowsRemoved, this, &SavedAnswersTable::scheduleButtons);
    connect(this, &QAbstractItemView::doubleClicked, this, &SavedAnswersTable::activateRow);
}

int SavedAnswersTable::sourceRow(int row) const
{
    return m_filter->mapToSource(m_filter->index(row, 0)).row();
}

QWidget *SavedAnswersTable::rowButtons(int row, int column) const
{
    const int source = sourceRow(row);
    return source < 0 ? nullptr : m_cells.value(cellKey(source, column));
}

quint64 SavedAnswersTable::cellKey(int sourceRow, int column)
{
    return (quint64(quint32(sourceRow)) << 8) | quint32(column);
}

bool SavedAnswersTable::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::HoverEnter:
        setHoveredRow(rowAt(viewport()->mapFromGlobal(QCursor::pos()).y()));
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        // Into a button of the same row the hover stays.
        if (!viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos())))
            setHoveredRow(-1);
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

bool SavedAnswersTable::eventFilter(QObject *watched, QEvent *event)
{
    // The keys and a screen reader stay with the row whose button has the
    // focus, and a page opened from it comes back to it.
    if (event->type() == QEvent::FocusIn) {
        if (auto *button = qobject_cast<QWidget *>(watched); button && viewport()->isAncestorOf(button)) {
            const QModelIndex cell = indexAt(button->mapTo(viewport(), button->rect().center()));
            if (cell.isValid() && cell.row() != currentIndex().row())
                selectionModel()->setCurrentIndex(m_filter->index(cell.row(), SavedAnswersModel::Name),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    return QTableView::eventFilter(watched, event);
}

void SavedAnswersTable::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    const auto updateRow = [this](int r) {
        if (r >= 0)
            viewport()->update(QRect(0, rowViewportPosition(r), viewport()->width(), rowHeight(r)));
    };
    updateRow(std::exchange(m_hoveredRow, row));
    updateRow(row);
}

void SavedAnswersTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
    scheduleButtons();
}

void SavedAnswersTable::fitColumns()
{
    // What the view is short of, shared among the columns in proportion to
    // what each can give; only below the sum of the least widths does the
    // table scroll sideways.
    int preferred = 0;
    int slack = 0;
    for (const ColumnWidth &width : kColumnWidths) {
        preferred += width.preferred;
        slack += width.preferred - width.minimum;
    }
    const int available = viewport()->width();
    const int shortfall = slack == 0 ? 0 : qBound(0, preferred - available, slack);
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < SavedAnswersModel::Actions; ++column) {
        const ColumnWidth &width = kColumnWidths[column];
        const int give = int(qint64(width.preferred - width.minimum) * shortfall / slack);
        if (header->sectionSize(column) != width.preferred - give)
            header->resizeSection(column, width.preferred - give);
    }
}

void SavedAnswersTable::wheelEvent(QWheelEvent *event)
{
    // Shift and the wheel scroll sideways, as in a file manager, where the
    // table is wider than its view.
    QScrollBar *sideways = horizontalScrollBar();
    if ((event->modifiers() & Qt::ShiftModifier) && sideways->maximum() > sideways->minimum()
        && event->angleDelta().x() == 0) {
        QWheelEvent turned(event->position(), event->globalPosition(), event->pixelDelta().transposed(),
                           event->angleDelta().transposed(), event->buttons(),
                           event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(),
                           event->source());
        QCoreApplication::sendEvent(sideways, &turned);
        event->setAccepted(turned.isAccepted());
        return;
    }
    QTableView::wheelEvent(event);
}

void SavedAnswersTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0) {
        scheduleButtons();
        // The rows move under a pointer that stands still.
        if (m_hoveredRow >= 0)
            setHoveredRow(rowAt(viewport()->mapFromGlobal(QCursor::pos()).y()));
    }
}

void SavedAnswersTable::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    // Enter opens the row as a double click does; Delete asks to delete it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current.isValid()) {
        activateRow(current);
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && current.isValid()) {
        Q_EMIT deleteRequested(m_filter->mapToSource(current).row());
        return;
    }
#ifndef Q_OS_WIN
    // Windows makes Shift+F10 a context menu request itself, as every
    // platform does the menu key.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier && current.isValid()) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&request);
        return;
    }
#endif
    // Left and right move nothing in a list of whole rows.
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && event->modifiers() == Qt::NoModifier)
        return;
    QTableView::keyPressEvent(event);
}

void SavedAnswersTable::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Qt makes the first row current without selecting it: the row the keys
    // act on is shown from the moment the table has the focus.
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), {}))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void SavedAnswersTable::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard (the menu key, Shift+F10): the current row's menu,
    // at the row.
    int row = -1;
    QPoint position;
    if (event->reason() == QContextMenuEvent::Mouse) {
        position = viewport()->mapFromGlobal(event->globalPos());
        row = rowAt(position.y());
        if (row >= 0)
            setCurrentIndex(m_filter->index(row, SavedAnswersModel::Name));
    } else if (currentIndex().isValid()) {
        row = currentIndex().row();
        position = QPoint(columnViewportPosition(SavedAnswersModel::Name), rowViewportPosition(row) + rowHeight(row) / 2);
    }
    if (row < 0)
        return;
    openRowMenu(row, position);
    event->accept();
}

QString SavedAnswersTable::actionName(const SavedListEntry &entry, const QString &action)
{
    // "お名前未入力" is no one to call さん.
    const bool named = entry.hasName();
    const QString whose = entry.displayName + (named ? u"さん"_s : QString())
                          + (entry.isDraft() ? u"の一時保存"_s : u"の回答"_s);
    return whose + action;
}

QList<SavedAnswersTable::RowAction> SavedAnswersTable::rowActions(int row) const
{
    const int source = sourceRow(row);
    if (source < 0)
        return {};
    // As the buttons stand on screen: the attachments' column first.
    if (m_model->entry(source).isDraft())
        return {RowAction::Attachments, RowAction::Resume, RowAction::Delete};
    return {RowAction::Attachments, RowAction::Edit, RowAction::Detail, RowAction::Delete};
}

QString SavedAnswersTable::rowActionName(int row, RowAction action) const
{
    const int source = sourceRow(row);
    return source < 0 ? QString() : actionName(m_model->entry(source), textsOf(action).suffix);
}

void SavedAnswersTable::triggerRowAction(int row, RowAction action)
{
    if (rowActions(row).contains(action))
        emitRowAction(sourceRow(row), action);
}

void SavedAnswersTable::emitRowAction(int sourceRow, RowAction action)
{
    if (sourceRow < 0)
        return;
    switch (action) {
    case RowAction::Resume:
        Q_EMIT resumeRequested(sourceRow);
        break;
    case RowAction::Edit:
        Q_EMIT editRequested(sourceRow);
        break;
    case RowAction::Detail:
        Q_EMIT openDetailRequested(sourceRow);
        break;
    case RowAction::Attachments:
        Q_EMIT attachmentsRequested(sourceRow);
        break;
    case RowAction::Delete:
        Q_EMIT deleteRequested(sourceRow);
        break;
    }
}

QMenu *SavedAnswersTable::openRowMenu(int row, const QPoint &position)
{
    const int source = m_filter->mapToSource(m_filter->index(row, 0)).row();
    if (source < 0)
        return nullptr;
    const SavedListEntry &entry = m_model->entry(source);
    auto *menu = new QMenu(this);
    menu->setObjectName(u"savedRowMenu"_s);
    // Gone once hidden, however it is: a chosen entry hides it without
    // closing it. Its entries run first; the deletion waits for the loop.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->setAccessibleName(entry.displayName);
    for (const RowAction what : rowActions(row)) {
        const RowActionTexts texts = textsOf(what);
        QAction *action = menu->addAction(texts.menuText);
        action->setObjectName(texts.menuName);
        connect(action, &QAction::triggered, this, [this, source, what] { emitRowAction(source, what); });
    }
    // The headings' sort orders, which a keyboard cannot click.
    menu->addSeparator();
    QMenu *sort = menu->addMenu(u"並べ替え"_s);
    sort->setObjectName(u"savedSortMenu"_s);
    for (int column = 0; column < SavedAnswersModel::Actions; ++column) {
        const QString heading = m_filter->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            QAction *action = sort->addAction(heading + (order == Qt::AscendingOrder ? u"（昇順）"_s : u"（降順）"_s));
            action->setObjectName(u"sort-%1-%2"_s.arg(column).arg(order == Qt::AscendingOrder ? u"up"_s : u"down"_s));
            action->setCheckable(true);
            action->setChecked(horizontalHeader()->sortIndicatorSection() == column
                               && horizontalHeader()->sortIndicatorOrder() == order);
            connect(action, &QAction::triggered, this, [this, column, order] { sortByColumn(column, order); });
        }
    }
    menu->popup(viewport()->mapToGlobal(position));
    return menu;
}

void SavedAnswersTable::activateRow(const QModelIndex &index)
{
    const int row = m_filter->mapToSource(index).row();
    if (row < 0)
        return;
    if (m_model->entry(row).isDraft())
        Q_EMIT resumeRequested(row);
    else
        Q_EMIT openDetailRequested(row);
}

void SavedAnswersTable::scheduleButtons()
{
    if (m_buttonsScheduled)
        return;
    m_buttonsScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_buttonsScheduled = false;
            updateButtons();
        },
        Qt::QueuedConnection);
}

void SavedAnswersTable::releaseCells(const std::function<bool(int viewRow)> &keep)
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        SavedAnswersTableCell *cell = it.value();
        // Without `keep` the rows are gone, and so may be the model.
        const int row = keep ? m_filter->mapFromSource(m_model->index(cell->sourceRow(), 0)).row() : -1;
        if (row >= 0 && keep(row)) {
            ++it;
            continue;
        }
        cell->hide();
        m_spareCells[int(cell->kind())].append(cell);
        it = m_cells.erase(it);
    }
}

void SavedAnswersTable::updateButtons()
{
    const int rows = m_filter->rowCount();
    int first = rowAt(0);
    int last = rowAt(viewport()->height() - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = rows - 1;
    // One screen more either side, so a small scroll shows buttons at once.
    const int margin = qMax(1, viewport()->height() / kRowHeight);
    first = qMax(0, first - margin);
    last = qMin(rows - 1, last + margin);
    releaseCells([first, last](int row) { return row >= first && row <= last; });
    QWidget *previous = nullptr;
    for (int row = first; row <= last; ++row) {
        const int source = sourceRow(row);
        for (int column : {int(SavedAnswersModel::Attachments), int(SavedAnswersModel::Actions)}) {
            SavedAnswersTableCell *&cell = m_cells[cellKey(source, column)];
            if (!cell)
                cell = takeCell(source, column);
            cell->setGeometry(visualRect(m_filter->index(row, column)));
            cell->show();
            // Tab goes through the buttons in the order of the rows.
            if (previous)
                setTabOrder(previous, cell);
            previous = cell;
        }
    }
}

SavedAnswersTableCell *SavedAnswersTable::takeCell(int sourceRow, int column)
{
    const SavedListEntry &entry = m_model->entry(sourceRow);
    const SavedAnswersTableCell::Kind kind = SavedAnswersTableCell::kindFor(column, entry);
    QList<SavedAnswersTableCell *> &spare = m_spareCells[int(kind)];
    SavedAnswersTableCell *cell = spare.isEmpty() ? nullptr : spare.takeLast();
    if (!cell) {
        cell = new SavedAnswersTableCell(
            kind, [this](int source, RowAction action) { emitRowAction(source, action); }, viewport());
        for (QPushButton *button : cell->findChildren<QPushButton *>())
            button->installEventFilter(this);
    }
    cell->bind(sourceRow, entry, [&entry](RowAction action) { return actionName(entry, textsOf(action).suffix); });
    return cell;
}
