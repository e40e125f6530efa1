#pragma once

#include "app_export.h"
#include "saved/saved_list_entry.h"
#include "widgets/page_scaffold.h"

#include <QStringList>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
QT_END_NAMESPACE

class SavedAnswersFilter;
class SavedAnswersModel;
class SavedAnswersTable;

// Every finished interview and telephone draft on this machine in one table,
// newest first, with a search field, a filter by kind and sorting by any
// column. From a row: the detail, editing, resuming, deleting after a
// question, and the attached plot documents. From the app bar: a backup of
// all data to a file, and a restore from one. The stores are read afresh when
// the page opens, after every change made from it, and when the window comes
// back to the front (another copy of the program may have saved meanwhile).
class POLANICA_APP_EXPORT SavedHearingsListScreen final : public PageScaffold
{
    Q_OBJECT

public:
    explicit SavedHearingsListScreen(QWidget *parent = nullptr);
    ~SavedHearingsListScreen() override;
    Q_DISABLE_COPY_MOVE(SavedHearingsListScreen)

    SavedAnswersTable *table() const { return m_table; }
    SavedAnswersModel *model() const { return m_model; }
    bool isLoading() const { return m_loading; }

    // Reads both stores again (the page shows its progress meanwhile).
    void _refresh();

protected:
    bool event(QEvent *event) override;
    // Back from a row's page, the row it came from (the table keeps it
    // current); on first opening, the search.
    QWidget *firstFocus() const override;

private:
    enum class View { Loading, Error, Empty, Table, NoMatch };
    // Whether a load shows the progress view or keeps what is shown until it is done.
    enum class Progress { Shown, Hidden };

    void load(Progress progress);
    void showView(View view);
    // The count of rows the search and the kind leave, and the table, or the
    // no-match line when they leave none.
    void showFilterResult();
    const SavedListEntry &entryAt(int sourceRow) const;
    // Which stored record an entry is, across reloads: draft or not, and its id or number.
    static std::pair<bool, QString> identity(const SavedListEntry &entry);
    // The row that shows `entry` now, -1 where none does (gone, or filtered out).
    int shownRowOf(const std::pair<bool, QString> &entry) const;
    // Reads the stores again when they changed since the last read (or it
    // failed); asked while a read runs, once that read is done.
    void reloadIfChanged();
    // Pushes `page` and reloads once it closes.
    void pushAndRefresh(QWidget *page);

    void _openSavedDetail(int row);
    void _editSaved(int row);
    void _resumeDraft(int row);
    void _confirmDelete(int row);
    void askToDelete(const SavedListEntry &entry, const QString &message);
    void _openAttachments(int row);
    void _showAttachmentsDialog(const QStringList &paths);
    // Reads the record of the row and hands it to `then` while the page is
    // open; a message (`unreadable`) when it does not read, and a reload
    // when it is gone.
    template <typename Record>
    void withRecord(int row, const QString &unreadable, std::function<void(const Record &)> then);
    void _saveBackup();
    void _restoreBackup();
    void _confirmRestore(const QString &path);
    // Keeps both backup actions from starting another while one runs.
    void setBackupBusy(bool busy);
    // A dialog with a title, a message and "閉じる"; with a file, also
    // "フォルダを開く", which shows the file in its folder.
    void inform(const QString &objectName, const QString &title, const QString &message,
                const QString &file = {});

    SavedAnswersModel *m_model;
    SavedAnswersFilter *m_filter;
    SavedAnswersTable *m_table;
    QStackedWidget *m_views;
    QLineEdit *m_search;
    QLabel *m_count;
    QPushButton *m_backupButton;
    QPushButton *m_restoreButton;
    int m_loadGeneration = 0;
    bool m_loading = false;
    bool m_checkAfterLoad = false;
    bool m_loadFailed = false;
    bool m_openingRecord = false;
    // The table (a row's button) had the focus when the rows were read again.
    bool m_focusInTable = false;
    // The store's change mark when the rows were last read.
    quint64 m_loadedMark = 0;
};
