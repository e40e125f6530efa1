/*
 * Shows saved hearings and drafts in one searchable table and starts what can be done with a row,
 * along with backup and restore of all of them. load() reads the stores asynchronously into
 * m_model, m_filter narrows the rows for m_table, and showView() with showFilterResult() picks
 * which of five stacked views is seen. Row actions work with source rows of the model and fetch
 * the full record through withRecord(), one at a time. A generation number, a change mark and a
 * few flags keep overlapping reads in order, and answers that come late are dropped once the page
 * is no longer mounted.
 */
#include "saved_hearings_list_screen.h"

#include "interview_router.h"
#include "models/hearing_form_data.h"
#include "saved/saved_answers_filter.h"
#include "saved/saved_answers_model.h"
#include "saved/saved_list.h"
#include "services/data_backup_service.h"
#include "services/draft_hearing_storage.h"
#include "services/file_dialog_service.h"
#include "services/folder_opening.h"
#include "services/hearing_storage.h"
#include "services/list_columns.h"
#include "services/preferences_store.h"
#include "services/sqlite_preferences_store.h"
#include "theme/app_icons.h"
#include "utils/clock.h"
#include "utils/date_format_jp.h"
#include "utils/file_path.h"
#include "utils/json.h"
#include "utils/text_util.h"
#include "widgets/app_bar.h"
#include "widgets/app_buttons.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text.h"
#include "widgets/card.h"
#include "widgets/choice_chip.h"
#include "widgets/navigation_stack.h"
#include "widgets/progress_spinner.h"
#include "widgets/radio_group.h"
#include "widgets/saved_answers_table.h"
#include "widgets/snack_bar.h"
#include "widgets/touch_targets.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int kAttachmentsWidth = 500;
constexpr int kAttachmentsMaxHeight = 420;

// Equal stretches above and below keep the child in the middle at its own width. The holder has no
// parent until the caller adds it somewhere.
QWidget *centred(QWidget *child)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

// A scroll area as tall as its content up to a limit.
class BoundedScrollArea final : public QScrollArea
{
public:
    explicit BoundedScrollArea(int maxHeight)
        : m_maxHeight(maxHeight)
    {
    }
    // With no frame, content 300 high asks for 300, while content 900 high asks for the limit, 420
    // in the attachments dialog, and scrolls. The hint is read from the content widget, so it
    // follows cards that are added to it.
    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return {content.width(), qMin(content.height() + 2 * frameWidth(), m_maxHeight)};
    }

private:
    int m_maxHeight;
};

} // namespace

// m_table is made from m_model and m_filter, so both have to be declared before it in the class.
SavedHearingsListScreen::SavedHearingsListScreen(QWidget *parent)
    : PageScaffold(u"保存した回答"_s, Margins::NoKeyboard, parent, Body::FullWindow)
    , m_model(new SavedAnswersModel(this))
    , m_filter(new SavedAnswersFilter(this))
    , m_table(new SavedAnswersTable(m_model, m_filter))
    , m_views(new QStackedWidget)
    , m_search(new QLineEdit)
    , m_count(AppText::label(QString(), AppTypography::bodyMedium, AppColors::onSurfaceVariant))
    , m_backupButton(AppButtons::text(u"バックアップを保存"_s))
    , m_restoreButton(AppButtons::text(u"バックアップから復元"_s))
{
    setObjectName(u"savedHearingsListScreen"_s);

    m_backupButton->setObjectName(u"savedBackup"_s);
    AppButtons::setIcon(m_backupButton, AppIcons::backupOutlined);
    m_backupButton->setToolTip(u"この端末の保存した回答と一時保存をすべて1つのファイルに保存します"_s);
    connect(m_backupButton, &QPushButton::clicked, this, &SavedHearingsListScreen::_saveBackup);
    appBar()->addAction(m_backupButton);
    m_restoreButton->setObjectName(u"savedRestore"_s);
    AppButtons::setIcon(m_restoreButton, AppIcons::restore);
    m_restoreButton->setToolTip(u"バックアップのファイルから、保存した回答と一時保存を元に戻します"_s);
    connect(m_restoreButton, &QPushButton::clicked, this, &SavedHearingsListScreen::_restoreBackup);
    appBar()->addAction(m_restoreButton);

    // Search, kind and count above the table.
    auto *bar = new QWidget;
    // showView() looks the bar up by this name, so the two strings have to change together.
    bar->setObjectName(u"savedListBar"_s);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 12);
    barLayout->setSpacing(12);
    m_search->setObjectName(u"savedSearch"_s);
    m_search->setProperty("variant", u"field"_s);
    m_search->setPlaceholderText(u"名前・フリガナ・電話番号・計画地で検索"_s);
    m_search->setAccessibleName(u"検索"_s);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(360);
    m_search->setFont(AppTypography::font(AppTypography::input));
    barLayout->addWidget(m_search, 1);
    auto *kinds = new RadioGroup(bar);
    const QList<std::pair<QString, QString>> kindChoices{{u"all"_s, u"すべて"_s},
                                                         {u"saved"_s, u"保存済"_s},
                                                         {u"draft"_s, u"一時保存"_s}};
    for (const auto &[value, text] : kindChoices) {
        auto *chip = new ChoiceChip(text, bar);
        chip->setObjectName(u"savedKind-"_s + value);
        kinds->addButton(chip, value);
        barLayout->addWidget(chip);
    }
    // Set before RadioGroup::changed is connected further down, so this first choice does not run
    // the handler.
    kinds->setValue(u"all"_s);
    barLayout->addSpacing(12);
    m_count->setObjectName(u"savedCount"_s);
    // One short line, never broken.
    m_count->setWordWrap(false);
    barLayout->addWidget(m_count);
    contentLayout()->addWidget(bar);

    auto *spinner = new ProgressSpinner(40, AppColors::color(AppColors::primary));
    // The order in which the views are added is part of the logic: showView() uses the View value
    // as the stack index. Loading comes first, then error, empty, table and no match. A view put
    // in between would shift all those after it unless the enum changes with it.
    m_views->addWidget(centred(spinner));

    auto *error = new QWidget;
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch(1);
    QLabel *errorText = AppText::heading(u"保存された回答を読み込めませんでした。既存の内容を守るため、変更は行っていません。"_s,
                                         AppTypography::bodyLarge, AppColors::onSurface);
    errorText->setObjectName(u"savedLoadError"_s);
    errorText->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(errorText);
    QPushButton *reload = AppButtons::text(u"再読み込み"_s);
    reload->setObjectName(u"savedReload"_s);
    connect(reload, &QPushButton::clicked, this, &SavedHearingsListScreen::_refresh);
    errorLayout->addWidget(reload, 0, Qt::AlignHCenter);
    errorLayout->addStretch(1);
    m_views->addWidget(error);

    // Across the whole width, so that a wrapped message gets the height of
    // its lines at every window size.
    auto *emptyView = new QWidget;
    auto *emptyLayout = new QVBoxLayout(emptyView);
    emptyLayout->addStretch(1);
    QLabel *empty = AppText::label(u"この端末に保存した回答や下書きはありません"_s, AppTypography::bodyLarge,
                                   AppColors::onSurfaceVariant);
    empty->setObjectName(u"savedEmpty"_s);
    empty->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(empty);
    emptyLayout->addStretch(1);
    m_views->addWidget(emptyView);
    m_views->addWidget(m_table);

    // In place of the table while the search or the kind leaves no row; the
    // search stays above it.
    auto *noMatchView = new QWidget;
    auto *noMatchLayout = new QVBoxLayout(noMatchView);
    noMatchLayout->setContentsMargins(0, 48, 0, 0);
    QLabel *noMatch = AppText::label(u"条件に合う回答や下書きはありません"_s, AppTypography::bodyLarge,
                                     AppColors::onSurfaceVariant);
    noMatch->setObjectName(u"savedNoMatch"_s);
    noMatch->setAlignment(Qt::AlignCenter);
    noMatchLayout->addWidget(noMatch);
    noMatchLayout->addStretch(1);
    m_views->addWidget(noMatchView);
    contentLayout()->addWidget(m_views, 1);

    // What a search or a kind finds is shown from its first row.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The filter comes first, because the count and the choice of view are read from its rows.
        m_filter->setSearch(text);
        showFilterResult();
        m_table->scrollToTop();
    });
    connect(kinds, &RadioGroup::changed, this, [this](const QString &value) {
        // "all", like any value not named here, lifts the restriction to one kind.
        if (value == u"saved")
            m_filter->setKind(SavedListEntry::Kind::Saved);
        else if (value == u"draft")
            m_filter->setKind(SavedListEntry::Kind::Draft);
        else
            m_filter->setKind(std::nullopt);
        showFilterResult();
        m_table->scrollToTop();
    });
    connect(m_table, &SavedAnswersTable::openDetailRequested, this, &SavedHearingsListScreen::_openSavedDetail);
    connect(m_table, &SavedAnswersTable::editRequested, this, &SavedHearingsListScreen::_editSaved);
    connect(m_table, &SavedAnswersTable::resumeRequested, this, &SavedHearingsListScreen::_resumeDraft);
    connect(m_table, &SavedAnswersTable::deleteRequested, this, &SavedHearingsListScreen::_confirmDelete);
    connect(m_table, &SavedAnswersTable::attachmentsRequested, this, &SavedHearingsListScreen::_openAttachments);

    // Comes last, as the first load already switches views and hides the bar, so all of them must
    // be in place.
    _refresh();
}

SavedHearingsListScreen::~SavedHearingsListScreen() = default;

void SavedHearingsListScreen::_refresh()
{
    load(Progress::Shown);
}

void SavedHearingsListScreen::load(Progress progress)
{
    // Each load takes a new number and its answer compares it with the latest. If load 5 starts
    // while 4 is still reading, the answer of 4 finds 5 and returns without touching the rows or
    // m_loading, which now belong to load 5.
    const int generation = ++m_loadGeneration;
    m_loading = true;
    // A row (or its button) that has the focus hides with the table while the
    // rows are read; the table takes it back afterwards.
    if (const QWidget *focus = QApplication::focusWidget(); focus && (focus == m_table || m_table->isAncestorOf(focus)))
        m_focusInTable = progress == Progress::Shown;
    // Taken before the read: whatever is saved from now on is seen as a
    // change, even if the read below already has it.
    m_loadedMark = PreferencesStore::instance().changeMark();
    // A hidden load leaves the present view alone until the answer is there, so the rows do not
    // disappear for a moment.
    if (progress == Progress::Shown)
        showView(View::Loading);
    SavedList::_load(this, [this, generation](StoreResult<SavedList::Loaded> result) {
        // A later reload supersedes this one.
        if (generation != m_loadGeneration || !NavigationStack::isMounted(this))
            return;
        m_loading = false;
        m_loadFailed = !result;
        // Asked for while this read ran: the stores may have changed after it began.
        const bool recheck = std::exchange(m_checkAfterLoad, false);
        // The model keeps the rows it had. m_loadFailed stays set, so the next reloadIfChanged()
        // reads again even if the change mark is the same; that is why `recheck` can be dropped
        // here.
        if (!result) {
            showView(View::Error);
            return;
        }
        // A reload in the background leaves the reader where they were: the
        // same row current and the same row at the top, wherever rows came or
        // went around them. A current row that has gone (deleted here or by
        // another copy) hands its place to the row after it, or the last one.
        const int scrolled = m_table->verticalScrollBar()->value();
        // This and the top row are noted before setEntries(), after which the old row numbers no
        // longer point to the same entries. They are remembered by identity() instead.
        const QModelIndex current = m_table->currentIndex();
        // The current row's entry, then the ones after and before it.
        QList<std::pair<bool, QString>> currentEntries;
        if (current.isValid()) {
            // For current row 4 the candidates are rows 4, 5 and 3, in that order. On the first or
            // last row the neighbour that does not exist is skipped.
            for (const int row : {current.row(), current.row() + 1, current.row() - 1}) {
                if (row >= 0 && row < m_filter->rowCount())
                    currentEntries.append(identity(entryAt(m_table->sourceRow(row))));
            }
        }
        // The row at the upper edge of the viewport, or -1 when there is none.
        const int topRow = m_table->rowAt(0);
        std::optional<std::pair<bool, QString>> topEntry;
        int intoTopRow = 0;
        if (topRow >= 0) {
            topEntry = identity(entryAt(m_table->sourceRow(topRow)));
            // The position is zero or negative for a row that is partly scrolled out: -12 means
            // that 12 pixels of it are hidden above the edge.
            intoTopRow = -m_table->rowViewportPosition(topRow);
        }
        SavedList::Loaded loaded = result.takeValue();
        m_model->setEntries(std::move(loaded.entries), std::move(loaded.index));
        if (current.isValid()) {
            int row = -1;
            // Stops at the first candidate that is still shown. With rows A, B, C and B current,
            // deleting B gives -1 for B, then finds C, which has moved up to row 1.
            for (qsizetype i = 0; i < currentEntries.size() && row < 0; ++i)
                row = shownRowOf(currentEntries.at(i));
            // None of the three is left: the old number is used, cut to the last row. Row 9
            // becomes row 4 when five rows remain.
            if (row < 0 && m_filter->rowCount() > 0)
                row = std::min(current.row(), m_filter->rowCount() - 1);
            // The row is still -1 when the filter shows nothing, and then no current row is set.
            // Otherwise the column is kept and the whole row selected.
            if (row >= 0)
                m_table->selectionModel()->setCurrentIndex(m_filter->index(row, current.column()),
                                                           QItemSelectionModel::ClearAndSelect
                                                               | QItemSelectionModel::Rows);
        }
        const int newTopRow = topEntry ? shownRowOf(*topEntry) : -1;
        // Counted in pixels: with rows 40 high, a top row that moved from 10 to 11 and had 12
        // pixels hidden gives 440 + 12 = 452, and the reader sees the same lines. If that entry is
        // gone or filtered out, the old scroll value is used.
        m_table->verticalScrollBar()->setValue(
            newTopRow >= 0 ? m_table->verticalHeader()->sectionPosition(newTopRow) + intoTopRow : scrolled);
        // Has to come before showFilterResult(), which changes the view only when the table or the
        // no-match view is already current; with the loading view still up it would leave that in
        // place.
        showView(m_model->rowCount() == 0 ? View::Empty : View::Table);
        showFilterResult();
        // Opened while the rows were read, the page held the focus itself:
        // now the search has it (or the row it had, read anew).
        if (const QWidget *focus = QApplication::focusWidget();
            isVisible() && (std::exchange(m_focusInTable, false) || !focus || focus == this))
            focusFirstControl();
        // Runs after the new rows are in and m_loading is cleared, so it can start a load of its
        // own. It does so only if the mark has moved since this read began.
        if (recheck)
            reloadIfChanged();
    });
}

void SavedHearingsListScreen::showView(View view)
{
    m_views->setCurrentIndex(int(view));
    // The other views have no rows to search or count, so the bar goes away with the table.
    findChild<QWidget *>(u"savedListBar"_s)->setVisible(view == View::Table || view == View::NoMatch);
}

void SavedHearingsListScreen::showFilterResult()
{
    const int total = m_model->rowCount();
    // The total is the model's row count before filtering: 12 entries of which 3 pass give "12件中
    // 3件を表示".
    m_count->setText(u"%1件中 %2件を表示"_s.arg(total).arg(m_filter->rowCount()));
    // As wide as the count can get, so that the search and the chips beside
    // it stand still while the shown count loses digits.
    m_count->setMinimumWidth(qCeil(QFontMetricsF(m_count->font()).horizontalAdvance(u"%1件中 %1件を表示"_s.arg(total))));
    // The loading, error and empty views are left as they are; typing a search must not replace
    // them with the no-match text.
    const auto shown = View(m_views->currentIndex());
    if (shown == View::Table || shown == View::NoMatch)
        showView(m_filter->rowCount() == 0 ? View::NoMatch : View::Table);
}

// Refers to the model's own entry, so it must not be kept across a reload, which replaces the
// entries. Whatever waits for an answer takes a copy.
const SavedListEntry &SavedHearingsListScreen::entryAt(int sourceRow) const
{
    return m_model->entry(sourceRow);
}

// Saved hearings and drafts are kept in two stores, each with its own keys, so a key is compared
// together with its kind.
std::pair<bool, QString> SavedHearingsListScreen::identity(const SavedListEntry &entry)
{
    return {entry.isDraft(), entry.key};
}

// Searches the model but returns the row as the table shows it. An entry that exists but is
// filtered out maps to an invalid index, whose row is -1, the same result as for an entry that is
// gone.
int SavedHearingsListScreen::shownRowOf(const std::pair<bool, QString> &entry) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const SavedListEntry &shown = m_model->entry(row);
        if (shown.isDraft() == entry.first && shown.key == entry.second)
            return m_filter->mapFromSource(m_model->index(row, 0)).row();
    }
    return -1;
}

bool SavedHearingsListScreen::event(QEvent *event)
{
    // Back in front: another copy of the program may have saved meanwhile,
    // and then the stores are read again, the rows staying in view. With
    // nothing changed nothing is read. (Activation reaches the widgets of a
    // window as WindowActivate.)
    if (event->type() == QEvent::WindowActivate && isVisible())
        reloadIfChanged();
    return PageScaffold::event(event);
}

// A table with a current row gets the focus, so a reader coming back is on the row they left.
// Otherwise the base class decides.
QWidget *SavedHearingsListScreen::firstFocus() const
{
    if (m_table->isVisible() && m_table->currentIndex().isValid())
        return m_table;
    return PageScaffold::firstFocus();
}

void SavedHearingsListScreen::reloadIfChanged()
{
    // While a read is running no second one is started; its answer sees the flag and checks again.
    // After a failed read the mark is not consulted, because the rows were never brought up to
    // date.
    if (m_loading)
        m_checkAfterLoad = true;
    else if (m_loadFailed || PreferencesStore::instance().changeMark() != m_loadedMark)
        load(Progress::Hidden);
}

void SavedHearingsListScreen::pushAndRefresh(QWidget *page)
{
    NavigationStack *stack = NavigationStack::of(this);
    if (!stack || !page)
        return;
    // What the page returns is ignored: the list is read again in either case, as the page may
    // have changed the stores.
    stack->push(page, this, [this](const QVariant &) { _refresh(); });
}

// Reads the full record behind a row and passes it to `then`, or shows why that is not possible.
// The row's kind must match Record, because the type chooses the store in which the key is looked
// up. The record is passed by reference from the result, so `then` has to copy what it needs after
// it returns.
template <typename Record>
void SavedHearingsListScreen::withRecord(int row, const QString &unreadable, std::function<void(const Record &)> then)
{
    // One row action at a time: a second click while the record is read
    // would open it twice.
    if (m_openingRecord)
        return;
    m_openingRecord = true;
    const SavedListEntry &entry = entryAt(row);
    auto done = [this, unreadable, then = std::move(then)](StoreResult<std::optional<Record>> result) {
        // Cleared before anything can return, since a flag left set would make the page ignore
        // further row actions.
        m_openingRecord = false;
        if (!NavigationStack::isMounted(this))
            return;
        if (!result) {
            SnackBar::showMessage(this, unreadable);
            return;
        }
        if (!result.value()) {
            // Deleted meanwhile by another copy of the program.
            SnackBar::showMessage(this, u"この回答は削除されています"_s);
            load(Progress::Hidden);
            return;
        }
        then(*result.value());
    };
    // The two stores answer with different record types, so the choice is made at compile time; an
    // ordinary if would have to compile both calls for each Record.
    if constexpr (std::is_same_v<Record, SavedHearing>)
        HearingStorage::instance().load(entry.key, this, std::move(done));
    else
        DraftHearingStorage::instance().loadDraft(entry.key, this, std::move(done));
}

void SavedHearingsListScreen::_openSavedDetail(int row)
{
    // The key of a draft means nothing to the store of saved hearings, so such a row is ignored.
    if (entryAt(row).isDraft())
        return;
    withRecord<SavedHearing>(row, u"この回答を開けませんでした"_s, [this](const SavedHearing &saved) {
        pushAndRefresh(InterviewRouter::savedHearingDetail(saved));
    });
}

void SavedHearingsListScreen::_editSaved(int row)
{
    if (entryAt(row).isDraft())
        return;
    withRecord<SavedHearing>(row, u"この回答を開けませんでした"_s, [this](const SavedHearing &saved) {
        // On the heap, because the interview goes on long after this function has returned.
        auto record = std::make_shared<HearingFormData>();
        try {
            *record = saved.toFormData();
        } catch (const std::exception &) {
            SnackBar::showMessage(this, u"この回答を開けませんでした"_s);
            return;
        }
        // Saving at the end of the interview replaces this saved hearing.
        record->editingSavedId = saved.id();
        record->editingSavedCreatedAtIso = saved.createdAt().toIsoString();
        // The page is made first, from the record itself, and only then is ownership handed to it.
        // After the move `record` is null and must not be used.
        QWidget *page = InterviewRouter::basicInfo(*record);
        InterviewRouter::adoptRecord(page, std::move(record));
        pushAndRefresh(page);
    });
}

void SavedHearingsListScreen::_resumeDraft(int row)
{
    // The reverse of the test in _editSaved(): only drafts are resumed.
    if (!entryAt(row).isDraft())
        return;
    const QString unreadable = u"一時保存の回答を読み込めませんでした。保存データは変更していません。"_s;
    withRecord<DraftHearing>(row, unreadable, [this, unreadable](const DraftHearing &draft) {
        auto record = std::make_shared<HearingFormData>();
        try {
            *record = draft.toFormData();
        } catch (const std::exception &) {
            SnackBar::showMessage(this, unreadable);
            return;
        }
        // Goes on as in _editSaved(), but without setting editingSavedId or the creation time: the
        // record holds just what the draft gave.
        QWidget *page = InterviewRouter::basicInfo(*record);
        InterviewRouter::adoptRecord(page, std::move(record));
        pushAndRefresh(page);
    });
}

void SavedHearingsListScreen::_confirmDelete(int row)
{
    const SavedListEntry &entry = entryAt(row);
    // For a saved hearing the name in the list is enough, so the question comes at once. A draft
    // is read first to get its name.
    if (!entry.isDraft()) {
        askToDelete(entry, u"「"_s + entry.displayName + u"」の回答を削除しますか？"_s);
        return;
    }
    // The name as stored, unless it is blank; the list keeps it trimmed.
    const SavedListEntry copy = entry;
    // Works on the copy, since the list may be reloaded before the draft has been read.
    withRecord<DraftHearing>(row, u"一時保存の回答を読み込めませんでした"_s, [this, copy](const DraftHearing &draft) {
        const Json *stored = JsonUtil::member(draft.basicInfo(), "customerName");
        // A missing name, or one that is not a string, counts as blank, and the question then
        // names the draft by its phone key. The trimming serves the test alone; the name itself is
        // shown with its blanks.
        const QString name = stored && stored->is_string() ? JsonUtil::scalarText(*stored) : QString();
        askToDelete(copy, u"「"_s + (TextUtil::trimmed(name).isEmpty() ? draft.phoneKey() : name)
                              + u"」の一時保存を削除しますか？"_s);
    });
}

void SavedHearingsListScreen::askToDelete(const SavedListEntry &entry, const QString &message)
{
    enum Answer { No, Yes };
    AppDialog *dialog = AppDialog::showMessage(
        this, u"削除の確認"_s, message,
        {{u"キャンセル"_s, AppDialog::ButtonKind::Text, No}, {u"削除"_s, AppDialog::ButtonKind::Filled, Yes}}, true,
        this, [this, entry](int answer) {
            // Covers the cancel button and any other answer that is not Yes.
            if (answer != Yes)
                return;
            // One callback serves both stores. The kind is captured for the message, since the
            // entry may no longer be in the list when the answer comes.
            const auto deleted =
                NavigationStack::whileMounted(this, [this, draft = entry.isDraft()](StoreResult<void> result) {
                // The list is read again after a failure too, so it shows what the store really
                // holds.
                _refresh();
                if (!result)
                    SnackBar::showMessage(this, u"削除できませんでした"_s);
                else
                    SnackBar::showMessage(this, draft ? u"一時保存を削除しました"_s : u"削除しました"_s);
            });
            // Each kind is removed from its own store; for a draft the key is the phone number it
            // is filed under.
            if (!entry.isDraft())
                HearingStorage::instance().remove(entry.key, this, deleted);
            else
                DraftHearingStorage::instance().deleteByPhone(entry.key, this, deleted);
        });
    dialog->setObjectName(u"deleteDialog"_s);
}

void SavedHearingsListScreen::_openAttachments(int row)
{
    const SavedListEntry &entry = entryAt(row);
    // The count from the list spares reading the record when there is nothing to show.
    if (entry.attachmentCount == 0) {
        SnackBar::showMessage(this, u"添付資料はありません"_s);
        return;
    }
    // Generic, so that one lambda serves both record types; each needs a planOverview().
    const auto show = [this](const auto &record) {
        _showAttachmentsDialog(ListColumns::_extractAttachments(record.planOverview()));
    };
    if (entry.isDraft())
        withRecord<DraftHearing>(row, u"一時保存の回答を読み込めませんでした"_s, show);
    else
        withRecord<SavedHearing>(row, u"この回答を開けませんでした"_s, show);
}

void SavedHearingsListScreen::_showAttachmentsDialog(const QStringList &paths)
{
    // Tested again although the row had a count: the paths come from the record just read, which
    // may have changed since the list was loaded.
    if (paths.isEmpty()) {
        SnackBar::showMessage(this, u"添付資料はありません"_s);
        return;
    }
    auto *dialog = new AppDialog(this);
    dialog->setObjectName(u"attachmentsDialog"_s);
    dialog->setTitle(u"添付資料（%1件）"_s.arg(paths.size()));
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(8);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        auto *card = new Card;
        // Cards are numbered from 0, while the buttons inside have the same names in each card and
        // are looked up within it.
        card->setObjectName(u"attachmentCard-%1"_s.arg(i));
        card->setAccessibleName(FilePath::basename(path));
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(4);
        layout->addWidget(AppText::label(FilePath::basename(path), AppTypography::titleSmall));
        QLabel *full = AppText::label(path, AppTypography::bodySmall, AppColors::onSurfaceVariant);
        full->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(full);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        const QString name = FilePath::basename(path);
        QPushButton *open = AppButtons::outlined(u"開く"_s);
        AppButtons::makeCompact(open);
        open->setObjectName(u"attachmentOpen"_s);
        open->setAccessibleName(name + u"を開く"_s);
        QPushButton *folder = AppButtons::filled(u"フォルダ"_s);
        AppButtons::makeCompact(folder);
        AppButtons::setTone(folder, AppButtons::Tone::Tonal);
        folder->setObjectName(u"attachmentFolder"_s);
        folder->setAccessibleName(name + u"のフォルダを開く"_s);
        // A folder that is gone fails as a program that did not start does.
        const auto launch = [this](const std::optional<FolderOpening::Command> &command) {
            // Made at the click and shared by both ways of failing: no command for the path, or a
            // command that did not start.
            auto failed = NavigationStack::whileMounted(
                    this, [this] { SnackBar::showMessage(this, u"フォルダを開けませんでした"_s); });
            if (!command) {
                failed();
                return;
            }
            // Mutable, so that the captured callback can be called even if its call operator is
            // not const.
            FolderOpening::start(*command, this, [failed](bool started) mutable {
                if (!started)
                    failed();
            });
        };
        // Both captures are copies, as the loop's variables are gone by the click. The page is the
        // context object, so the handlers do not depend on the dialog pointer.
        connect(open, &QPushButton::clicked, this, [launch, path] { launch(FolderOpening::openingOf(path)); });
        connect(folder, &QPushButton::clicked, this, [launch, path] { launch(FolderOpening::folderOf(path)); });
        buttons->addWidget(open);
        buttons->addWidget(folder);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        listLayout->addWidget(card);
    }
    auto *scroll = new BoundedScrollArea(kAttachmentsMaxHeight);
    // Tab goes to the cards' buttons, each brought into view; the list itself
    // is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    TouchTargets::enableFingerScrolling(scroll);
    // The list takes the width of the viewport, which it needs because the horizontal scroll bar
    // is switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // Has to follow setWidget(), which turns on the background filling of the widget it is given.
    // Done earlier, the list would paint its own background over the dialog's.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setMinimumWidth(kAttachmentsWidth);
    dialog->setContentWidget(scroll);
    dialog->setDialogWidth(kAttachmentsWidth + 48);
    dialog->addButton(u"閉じる"_s, AppDialog::ButtonKind::Text, 0);
    dialog->open();
}

namespace {

// Shared by the save and the open dialog, so both offer the same kind of file.
FileTypeGroup backupFileType()
{
    return {u"ポラニカのバックアップ"_s, {DataBackup::kExtension.toString()}};
}

// No value means that this part of the backup could not be counted, which is not the same as none:
// 0 gives "0件", a missing count gives the text for unreadable content.
QString countText(const std::optional<int> &count)
{
    return count ? u"%1件"_s.arg(*count) : u"読めない内容"_s;
}

} // namespace

// Both buttons are locked together, so a save and a restore cannot be started while the other is
// running.
void SavedHearingsListScreen::setBackupBusy(bool busy)
{
    m_backupButton->setEnabled(!busy);
    m_restoreButton->setEnabled(!busy);
}

// Tells the outcome of a backup or restore. The button for the folder appears only when a file is
// given, so the failure messages, which pass none, have just the close button. The object name
// tells the outcomes apart.
void SavedHearingsListScreen::inform(const QString &objectName, const QString &title, const QString &message,
                                     const QString &file)
{
    enum Answer { Close, ShowFolder };
    QList<AppDialog::Action> actions;
    if (!file.isEmpty())
        actions.append({u"フォルダを開く"_s, AppDialog::ButtonKind::Text, ShowFolder});
    actions.append({u"閉じる"_s, AppDialog::ButtonKind::Filled, Close});
    AppDialog *dialog = AppDialog::showMessage(this, title, message, actions, true, this, [this, file](int answer) {
        // Closing the dialog in another way than by the folder button needs nothing more.
        if (answer != ShowFolder)
            return;
        FolderOpening::start(FolderOpening::containingFolder(file), this,
                             NavigationStack::whileMounted(this, [this](bool started) {
                                 if (!started)
                                     SnackBar::showMessage(this, u"フォルダを開けませんでした"_s);
                             }));
    });
    dialog->setObjectName(objectName);
}

void SavedHearingsListScreen::_saveBackup()
{
    FileDialogService *dialogs = FileDialogService::current();
    if (!dialogs)
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = DataBackupService::suggestedFileName(Clock::current().nowLocal().date());
    // Prepared before the dialog opens and handed on through its callback. The buttons are
    // released first, whether the backup succeeded or not.
    const auto afterSave = NavigationStack::whileMounted(this, [this](StoreResult<QString> saved) {
        setBackupBusy(false);
        if (!saved) {
            inform(u"backupFailedDialog"_s, u"バックアップを保存できませんでした"_s, saved.errorMessage());
            return;
        }
        const QString path = QDir::toNativeSeparators(saved.value());
        inform(u"backupSavedDialog"_s, u"バックアップを保存しました"_s,
               u"この端末の保存した回答と一時保存をすべて、次のファイルに保存しました。\n"_s + path, path);
    });
    // Without a documents folder the bare file name is suggested, not a path that starts with a
    // slash.
    dialogs->getSaveFileName(documents.isEmpty() ? name : documents + u'/' + name, backupFileType(), this,
                             NavigationStack::whileMounted(this, [this, afterSave](std::optional<QString> chosen) {
                                 // No choice or an empty one means the dialog was cancelled, which
                                 // needs no message.
                                 if (!chosen || chosen->isEmpty())
                                     return;
                                 QString target = *chosen;
                                 // "July" gets the backup extension added, while "July.old"
                                 // already has a suffix and is left as typed.
                                 if (QFileInfo(target).suffix().isEmpty())
                                     target += u'.' + DataBackup::kExtension;
                                 // Locked only once a target is chosen, so a cancelled dialog
                                 // leaves nothing to release. afterSave unlocks the buttons.
                                 setBackupBusy(true);
                                 DataBackupService::save(target, this, afterSave);
                             }));
}

void SavedHearingsListScreen::_restoreBackup()
{
    FileDialogService *dialogs = FileDialogService::current();
    if (!dialogs)
        return;
    // The automatic copies are where a restore most often starts.
    QString folder;
    // The cast gives null when the preferences are kept in another kind of store. Then, or when
    // the folder does not exist, `folder` stays empty and no starting place is passed to the
    // dialog.
    if (auto *database = dynamic_cast<SqlitePreferencesStore *>(&PreferencesStore::instance());
        database && QFileInfo::exists(DataBackup::folderFor(*database)))
        folder = DataBackup::folderFor(*database);
    dialogs->getOpenFileName(backupFileType(), folder, this,
                             NavigationStack::whileMounted(this, [this](std::optional<QString> chosen) {
        if (!chosen || chosen->isEmpty())
            return;
        setBackupBusy(true);
        // A restore takes two steps: the chosen file is inspected and described here, and
        // _confirmRestore() is called only after the user agrees. The buttons are locked for each
        // step and free while the question is open.
        DataBackupService::inspect(
            *chosen, this, NavigationStack::whileMounted(this, [this](StoreResult<DataBackupService::Offer> offer) {
            setBackupBusy(false);
            if (!offer) {
                inform(u"restoreRefusedDialog"_s, u"復元できません"_s, offer.errorMessage());
                return;
            }
            const DataBackupService::Offer &found = offer.value();
            const QDateTime modified = found.modified;
            // Without a valid file time the whole bracket is left out of the message, not just the
            // date.
            const QString when = modified.isValid()
                ? u"（"_s
                    + DateFormatJp::formatCreatedAtJa(LocalDateTime(modified.date(), modified.time().hour(),
                                                                    modified.time().minute()))
                    + u" 保存）"_s
                : QString();
            // All four values go into a single arg() call, which fills the places in one pass.
            // With chained calls a file name containing "%2" would itself be taken for a place to
            // fill.
            const QString message = u"「%1」%2の内容で、この端末の保存した回答と一時保存をすべて置き換えます。\n"
                                    u"このバックアップ：保存した回答 %3・一時保存 %4\n"
                                    u"今のデータは、置き換える前に控えとして残します。"_s.arg(
                                        QFileInfo(found.path).fileName(), when, countText(found.savedCount),
                                        countText(found.draftCount));
            enum Answer { No, Yes };
            // The path is copied into the handler because the offer is gone when the user answers.
            AppDialog *dialog = AppDialog::showMessage(
                this, u"バックアップから復元"_s, message,
                {{u"キャンセル"_s, AppDialog::ButtonKind::Text, No}, {u"復元する"_s, AppDialog::ButtonKind::Filled, Yes}},
                true, this, [this, path = found.path](int answer) {
                    if (answer == Yes)
                        _confirmRestore(path);
                });
            dialog->setObjectName(u"restoreConfirmDialog"_s);
        }));
    }));
}

void SavedHearingsListScreen::_confirmRestore(const QString &path)
{
    setBackupBusy(true);
    DataBackupService::restore(path, this, NavigationStack::whileMounted(this, [this](StoreResult<QString> restored) {
        setBackupBusy(false);
        // After a failure the list is not read again; the message alone tells what went wrong.
        if (!restored) {
            inform(u"restoreFailedDialog"_s, u"復元できませんでした"_s, restored.errorMessage());
            return;
        }
        // The rows change in place, without the progress view.
        load(Progress::Hidden);
        // The result of a restore is the path of the copy kept of the earlier data. It is passed
        // on as the file too, so that the message offers its folder.
        const QString kept = QDir::toNativeSeparators(restored.value());
        inform(u"restoredDialog"_s, u"バックアップから復元しました"_s,
               u"復元する前のデータは、次のファイルに控えとして残してあります。\n"_s + kept, kept);
    }));
}
