#pragma once

#include "saved_answers_table.h"

#include <QList>
#include <QWidget>

#include <functional>

struct SavedListEntry;

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

// The buttons of one cell of the saved answers table: the attachment count
// with "開く", or a row's "修正"/"詳細"/"削除" (a draft's "再開"/"削除"). A cell
// is made once and bound to one row after another as rows come into view, so
// that a search or a scroll changes texts, not widgets.
class SavedAnswersTableCell final : public QWidget
{
public:
    enum class Kind { Attachments, SavedActions, DraftActions };
    using RowAction = SavedAnswersTable::RowAction;
    // Called with the bound row's model row when a button is pressed.
    using Trigger = std::function<void(int sourceRow, RowAction action)>;
    // What a button of the row is called for a screen reader.
    using Namer = std::function<QString(RowAction action)>;

    SavedAnswersTableCell(Kind kind, Trigger trigger, QWidget *parent);
    Q_DISABLE_COPY_MOVE(SavedAnswersTableCell)

    static Kind kindFor(int column, const SavedListEntry &entry);
    Kind kind() const { return m_kind; }
    int sourceRow() const { return m_sourceRow; }
    // Shows `entry`, the model's row `sourceRow`.
    void bind(int sourceRow, const SavedListEntry &entry, const Namer &name);

private:
    void add(const QString &text, const QString &objectName, bool error, RowAction action);

    const Kind m_kind;
    const Trigger m_trigger;
    int m_sourceRow = -1;
    QLabel *m_count = nullptr;
    QList<std::pair<QPushButton *, RowAction>> m_buttons;
};
