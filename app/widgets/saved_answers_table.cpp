#include "saved_answers_table.h"

#include "app_buttons.h"
#include "app_text.h"
#include "saved/saved_answers_filter.h"
#include "saved/saved_answers_model.h"
#include "row_hover_delegate.h"
#include "saved_kind_chip_delegate.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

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

// At most 260 wide; 232 leaves the buttons room in a 1280-wide window.
constexpr int kSiteWidth = 232;

QPushButton *cellButton(const QString &text, const QString &name, AppButtons::Tone tone, QWidget *parent)
{
    QPushButton *button = tone == AppButtons::Tone::Error ? AppButtons::filled(text, parent)
                                                          : AppButtons::outlined(text, parent);
    AppButtons::makeCompact(button);
    if (tone == AppButtons::Tone::Error)
        AppButtons::setTone(button, tone);
    button->setObjectName(name);
    return button;
}

} // namespace

SavedAnswersTable::SavedAnswersTable(SavedAnswersModel *model, SavedAnswersFilter *filter, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_filter(filter)
{
    setObjectName(u"savedAnswersTable"_s);
    setAccessibleName(u"保存した回答の一覧"_s);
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
    // Every column in view in a 1280-wide window; the buttons take the rest.
    header->resizeSection(SavedAnswersModel::Kind, 92);
    header->resizeSection(SavedAnswersModel::Name, 140);
    header->resizeSection(SavedAnswersModel::Telephone, 128);
    header->resizeSection(SavedAnswersModel::Site, kSiteWidth);
    header->resizeSection(SavedAnswersModel::UpdatedAt, 168);
    header->resizeSection(SavedAnswersModel::Step, 92);
    header->resizeSection(SavedAnswersModel::Attachments, 80);
    header->resizeSection(SavedAnswersModel::Actions, 292);

    setItemDelegate(new RowHoverDelegate(this));
    setItemDelegateForColumn(SavedAnswersModel::Kind, new SavedKindChipDelegate(this));
    setItemDelegateForColumn(SavedAnswersModel::Site, new WrappedTextDelegate(this));
    setItemDelegateForColumn(SavedAnswersModel::Attachments, new BackgroundOnlyDelegate(this));
    setItemDelegateForColumn(SavedAnswersModel::Actions, new BackgroundOnlyDelegate(this));

    // The buttons follow the rows in view whatever moves them.
    connect(filter, &QAbstractItemModel::modelReset, this, &SavedAnswersTable::scheduleButtons);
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
    return indexWidget(m_filter->index(row, column));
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
    scheduleButtons();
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
    // Enter opens the row as a double click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        activateRow(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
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
    for (int row = 0; row < rows; ++row) {
        const bool wanted = row >= first && row <= last;
        for (int column : {int(SavedAnswersModel::Attachments), int(SavedAnswersModel::Actions)}) {
            const QModelIndex index = m_filter->index(row, column);
            QWidget *present = indexWidget(index);
            if (wanted && !present)
                setIndexWidget(index, makeButtons(index));
            else if (!wanted && present)
                setIndexWidget(index, nullptr);
        }
        // Rows far from the view hold no widgets; stop once past them.
        if (row > last && !indexWidget(m_filter->index(row, SavedAnswersModel::Actions)))
            break;
    }
}

QWidget *SavedAnswersTable::makeButtons(const QModelIndex &index)
{
    const QPersistentModelIndex where(index);
    const auto source = [this, where] { return m_filter->mapToSource(where).row(); };
    const SavedListEntry &entry = m_model->entry(m_filter->mapToSource(index).row());
    auto *cell = new QWidget;
    cell->setAutoFillBackground(false);
    if (index.column() == SavedAnswersModel::Attachments) {
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(8, 4, 4, 4);
        layout->setSpacing(0);
        QLabel *count = AppText::label(u"%1件"_s.arg(entry.attachments.size()), AppTypography::bodyMedium,
                                       AppColors::onSurface, cell);
        count->setObjectName(u"rowAttachmentCount"_s);
        QPushButton *open = AppButtons::text(u"開く"_s, cell);
        open->setObjectName(u"rowAttachments"_s);
        open->setAccessibleName(entry.displayName + u"の添付資料を開く"_s);
        connect(open, &QPushButton::clicked, this, [this, source] { Q_EMIT attachmentsRequested(source()); });
        layout->addWidget(count);
        layout->addWidget(open, 0, Qt::AlignLeft);
        return cell;
    }
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    const auto add = [&](const QString &text, const QString &name, AppButtons::Tone tone, auto signal) {
        QPushButton *button = cellButton(text, name, tone, cell);
        button->setAccessibleName(entry.displayName + u" "_s + text);
        connect(button, &QPushButton::clicked, this, [this, source, signal] { Q_EMIT(this->*signal)(source()); });
        layout->addWidget(button);
    };
    if (entry.isDraft()) {
        add(u"再開"_s, u"rowResume"_s, AppButtons::Tone::Primary, &SavedAnswersTable::resumeRequested);
    } else {
        add(u"修正"_s, u"rowEdit"_s, AppButtons::Tone::Primary, &SavedAnswersTable::editRequested);
        add(u"詳細"_s, u"rowDetail"_s, AppButtons::Tone::Primary, &SavedAnswersTable::openDetailRequested);
    }
    add(u"削除"_s, u"rowDelete"_s, AppButtons::Tone::Error, &SavedAnswersTable::deleteRequested);
    layout->addStretch(1);
    return cell;
}
