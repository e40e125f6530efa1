/*
 * Keeps a sorted and filtered view of a SavedAnswersModel as vectors of row numbers, without
 * copying the entries into it. A reset of the source rebuilds everything through
 * rebuildFromSource; a change of search, kind or sort goes through relayout, which works out the
 * new rows, carries the persistent indexes over and signals one layout change. Matching uses a
 * search index when there is one and many rows to look at, and otherwise tests row by row.
 * m_sorted, m_shown and m_shownRowOf have to agree with each other, since the mapping methods read
 * them directly.
 */
#include "saved_answers_filter.h"

#include "saved_answers_model.h"
#include "saved_list.h"
#include "utils/text_util.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Orders source rows by keys made once per sort, not once per comparison:
// ties keep the source's order (newest first) in either direction.
template<typename Less>
void sortStably(std::vector<int> &rows, Qt::SortOrder order, Less less)
{
    // Descending swaps the arguments instead of reversing the result, which would reverse ties as
    // well. Keys 5, 3, 5 for rows 0, 1, 2 give 1, 0, 2 ascending and 0, 2, 1 descending.
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(rows.begin(), rows.end(), [&less](int a, int b) { return less(b, a); });
}

} // namespace

SavedAnswersFilter::SavedAnswersFilter(QObject *parent)
    : QAbstractProxyModel(parent)
    , m_collator(QLocale(QLocale::Japanese, QLocale::Japan))
{
}

SavedAnswersFilter::~SavedAnswersFilter() = default;

const SavedAnswersModel *SavedAnswersFilter::source() const
{
    // The cast is unchecked, so setSourceModel must be given a SavedAnswersModel or null; callers
    // test for null.
    return static_cast<const SavedAnswersModel *>(sourceModel());
}

void SavedAnswersFilter::setSourceModel(QAbstractItemModel *model)
{
    beginResetModel();
    if (QAbstractItemModel *previous = sourceModel())
        disconnect(previous, nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        // The list only ever replaces its rows; any other change of rows is
        // taken the same way.
        const auto begin = [this] { beginResetModel(); };
        const auto end = [this] {
            // Rebuilt before endResetModel, so that views reading again on the reset find the new
            // rows.
            rebuildFromSource();
            endResetModel();
        };
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, begin);
        connect(model, &QAbstractItemModel::modelReset, this, end);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
        connect(model, &QAbstractItemModel::layoutChanged, this, end);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
        connect(model, &QAbstractItemModel::rowsInserted, this, end);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
        connect(model, &QAbstractItemModel::rowsRemoved, this, end);
        // Texts that sort or match may have changed.
        connect(model, &QAbstractItemModel::dataChanged, this, [this] {
            relayout(QAbstractItemModel::NoLayoutChangeHint, sortedRows(), Pass::AllRows);
            // relayout stays silent when the rows and their order are unchanged, yet their texts
            // may differ, so every shown cell is announced. With no rows there is no valid corner
            // index to give.
            if (const int rows = rowCount(); rows > 0)
                Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        });
    }
    rebuildFromSource();
    endResetModel();
}

void SavedAnswersFilter::rebuildFromSource()
{
    // The order matters: shownRows may use the index and filters the sorted rows, and
    // indexShownRows needs both vectors.
    buildIndex();
    m_sorted = sortedRows();
    m_shown = shownRows(m_sorted);
    indexShownRows();
}

void SavedAnswersFilter::buildIndex()
{
    m_index.reset();
    // Marks results for earlier rows as outdated. If the counter has gone from 1 to 2 while a
    // worker runs, its index comes back with 1 and is dropped.
    const int generation = ++m_indexGeneration;
    const SavedAnswersModel *model = source();
    if (!model)
        return;
    // Rows loaded from the stores come with theirs.
    if (model->searchIndex()) {
        m_index = model->searchIndex();
        return;
    }
    // A few thousand rows are indexed at once; more on a worker, the UI
    // thread matching row by row until the index comes (a reload of a
    // hundred thousand rows then costs it nothing for the index).
    if (model->rowCount() < kIndexOnWorkerFrom) {
        m_index = std::make_shared<const SavedSearchIndex>(model->entries());
        return;
    }
    // The worker holds its own shared copy of the entries, so the model may replace its list
    // meanwhile. The QPointer is only carried along there; it is tested in the queued call, on the
    // application object's thread.
    QThreadPool::globalInstance()->start([self = QPointer<SavedAnswersFilter>(this), entries = model->entries(),
                                          generation]() mutable {
        auto index = std::make_shared<const SavedSearchIndex>(entries);
        entries.clear();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, index = std::move(index), generation] {
                if (self && self->m_indexGeneration == generation)
                    self->m_index = index;
            },
            Qt::QueuedConnection);
    });
}

void SavedAnswersFilter::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    // Folded and split once per keystroke, not once per row.
    SearchText::Query query(text);
    // Has to be asked before m_query is replaced below. Only a narrower query may start from the
    // rows shown, because rows hidden by the last one are not looked at again.
    const Pass pass = query.narrows(m_query) ? Pass::ShownRows : Pass::AllRows;
    m_search = text;
    m_query = std::move(query);
    relayout(QAbstractItemModel::NoLayoutChangeHint, m_sorted, pass);
}

void SavedAnswersFilter::setKind(std::optional<SavedListEntry::Kind> kind)
{
    if (kind == m_kind)
        return;
    // From all kinds to one narrows; back widens.
    const Pass pass = !m_kind && kind ? Pass::ShownRows : Pass::AllRows;
    // A switch from one kind straight to another has chosen AllRows above, because m_shown holds
    // no rows of the other kind.
    m_kind = kind;
    relayout(QAbstractItemModel::NoLayoutChangeHint, m_sorted, pass);
}

void SavedAnswersFilter::sort(int column, Qt::SortOrder order)
{
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    // m_shown is still in the old order, so the pass has to run over the newly sorted rows. A
    // negative column brings back the source's order.
    relayout(QAbstractItemModel::VerticalSortHint, sortedRows(), Pass::AllRows);
}

void SavedAnswersFilter::relayout(QAbstractItemModel::LayoutChangeHint hint, std::vector<int> sorted, Pass pass)
{
    std::vector<int> shown = shownRows(pass == Pass::ShownRows ? m_shown : sorted);
    m_sorted = std::move(sorted);
    // The same rows in the same order: the views have nothing to do.
    if (shown == m_shown)
        return;
    // Has to come before m_shown changes: views may save their state on this signal, and the
    // places below are read through the old rows.
    Q_EMIT layoutAboutToBeChanged({}, hint);
    // What each persistent index (the current row, the selection, the row
    // buttons) stands on, as source row and column.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<int, int>> places;
    places.reserve(std::size_t(before.size()));
    for (const QModelIndex &index : before)
        places.emplace_back(m_shown.at(std::size_t(index.row())), index.column());
    m_shown = std::move(shown);
    indexShownRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto &[sourceRow, column] : places) {
        // A row now hidden has -1 here, and its persistent index becomes invalid. One whose source
        // row was shown at 3 and is now shown at 1 moves to row 1 and keeps its column.
        const int row = m_shownRowOf[std::size_t(sourceRow)];
        after.append(row >= 0 ? createIndex(row, column) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, hint);
}

bool SavedAnswersFilter::accepts(const SavedListEntry &entry) const
{
    if (m_kind && entry.kind != *m_kind)
        return false;
    // The row's texts are read where they are, without a copy.
    return m_query.isEmpty() || m_query.matches(entry.searchText, entry.telephoneDigits);
}

std::vector<int> SavedAnswersFilter::shownRows(const std::vector<int> &from) const
{
    std::vector<int> shown;
    const SavedAnswersModel *model = source();
    if (!model)
        return shown;
    if (!m_kind && m_query.isEmpty())
        return from;
    shown.reserve(from.size());
    // A few rows left by a narrower search are matched one by one; many are
    // looked for all at once in the index.
    const bool fewRows = from.size() * 8 < std::size_t(model->rowCount());
    // Stays empty when the index is not asked, which sends the loop to accepts. Of 10,000 source
    // rows, 1,000 candidates are tested singly (8,000 is less than 10,000), while 1,250 go to the
    // index.
    std::vector<char> found;
    if (!m_query.isEmpty() && !fewRows && m_index)
        found = m_index->matches(m_query);
    for (const int row : from) {
        const SavedListEntry &entry = model->entry(row);
        if (m_kind && entry.kind != *m_kind)
            continue;
        if (found.empty() ? accepts(entry) : found[std::size_t(row)] != 0)
            shown.push_back(row);
    }
    return shown;
}

void SavedAnswersFilter::indexShownRows()
{
    // Sized by m_sorted, which holds every source row. With four source rows and m_shown {2, 0}
    // the result is {1, -1, 0, -1}.
    m_shownRowOf.assign(m_sorted.size(), -1);
    for (std::size_t row = 0; row < m_shown.size(); ++row)
        m_shownRowOf[std::size_t(m_shown[row])] = int(row);
}

std::vector<int> SavedAnswersFilter::sortedRows() const
{
    const SavedAnswersModel *model = source();
    const int count = model ? model->rowCount() : 0;
    std::vector<int> sorted(static_cast<std::size_t>(count));
    // Starts as the source order, which is the answer when no column is chosen and the order that
    // ties keep.
    std::iota(sorted.begin(), sorted.end(), 0);
    if (count == 0 || m_sortColumn < 0)
        return sorted;
    const QList<SavedListEntry> &rows = model->entries();
    const auto byNumber = [&](auto key) {
        std::vector<qint64> keys;
        keys.reserve(std::size_t(count));
        for (const SavedListEntry &entry : rows)
            keys.push_back(key(entry));
        sortStably(sorted, m_sortOrder, [&keys](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    };
    const auto byText = [&](auto text) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(std::size_t(count));
        for (const SavedListEntry &entry : rows)
            keys.push_back(m_collator.sortKey(text(entry)));
        sortStably(sorted, m_sortOrder,
                   [&keys](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
    };
    switch (SavedAnswersModel::Column(m_sortColumn)) {
    case SavedAnswersModel::Kind:
        byNumber([](const SavedListEntry &entry) { return qint64(entry.kind); });
        break;
    case SavedAnswersModel::Name: {
        // The order worked out with the rows off the UI thread, where it
        // was; otherwise the same comparison here.
        if (std::all_of(rows.cbegin(), rows.cend(), [](const SavedListEntry &entry) { return entry.nameOrder >= 0; })) {
            byNumber([](const SavedListEntry &entry) { return qint64(entry.nameOrder); });
            break;
        }
        // A copy is ranked because the source's list is read-only here. The ranks are read back by
        // position, so this relies on orderByName leaving the entries in place.
        QList<SavedListEntry> ordered = rows;
        SavedList::orderByName(ordered);
        // The entry's address less the start of the list gives its source row. This holds because
        // byNumber passes references into rows, not copies.
        byNumber([&ordered, &rows](const SavedListEntry &entry) {
            return qint64(ordered.at(&entry - rows.constData()).nameOrder);
        });
        break;
    }
    case SavedAnswersModel::Telephone:
        byText([](const SavedListEntry &entry) { return SavedAnswersModel::telephoneText(entry); });
        break;
    case SavedAnswersModel::Site:
        byText([](const SavedListEntry &entry) { return entry.siteLabel; });
        break;
    case SavedAnswersModel::UpdatedAt:
        byNumber([](const SavedListEntry &entry) { return SavedAnswersModel::timeKey(entry.timeStamp); });
        break;
    case SavedAnswersModel::Step:
        byText([](const SavedListEntry &entry) { return entry.stepLabel; });
        break;
    case SavedAnswersModel::Attachments:
        byNumber([](const SavedListEntry &entry) { return qint64(entry.attachmentCount); });
        break;
    // No key exists for this column, so the rows stay in source order in either direction.
    case SavedAnswersModel::Actions:
    case SavedAnswersModel::ColumnCount:
        break;
    }
    return sorted;
}

QModelIndex SavedAnswersFilter::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex SavedAnswersFilter::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex SavedAnswersFilter::sibling(int row, int column, const QModelIndex &) const
{
    // Every valid index is top-level, so the one passed in need not be looked at.
    return index(row, column);
}

int SavedAnswersFilter::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int SavedAnswersFilter::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

bool SavedAnswersFilter::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_shown.empty();
}

QModelIndex SavedAnswersFilter::mapToSource(const QModelIndex &proxyIndex) const
{
    // An index kept from before a narrowing may lie past the rows now shown, and m_shown is read
    // unchecked below.
    if (!proxyIndex.isValid() || proxyIndex.model() != this || proxyIndex.row() >= rowCount())
        return {};
    return sourceModel()->index(m_shown[std::size_t(proxyIndex.row())], proxyIndex.column());
}

QModelIndex SavedAnswersFilter::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel()
        || std::size_t(sourceIndex.row()) >= m_shownRowOf.size())
        return {};
    // -1 means that the search or the kind hides this source row, and the caller gets an invalid
    // index.
    const int row = m_shownRowOf[std::size_t(sourceIndex.row())];
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}
