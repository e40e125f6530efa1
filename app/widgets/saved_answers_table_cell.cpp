/*
 * Builds the buttons of one table cell and reports a press as a model row and an action. The
 * constructor lays out the widgets for one kind and records each button with its action; bind then
 * points the cell at a row and refreshes its texts. The click handlers read the bound row at the
 * moment of the press, so a rebound cell needs no new connections.
 */
#include "saved_answers_table_cell.h"

#include "app_buttons.h"
#include "app_text.h"
#include "saved/saved_answers_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SavedAnswersTableCell::SavedAnswersTableCell(Kind kind, Trigger trigger, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_trigger(std::move(trigger))
{
    setAutoFillBackground(false);
    if (kind == Kind::Attachments) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 4, 4, 4);
        layout->setSpacing(0);
        m_count = AppText::label(QString(), AppTypography::bodyMedium, AppColors::onSurface, this);
        m_count->setObjectName(u"rowAttachmentCount"_s);
        layout->addWidget(m_count);
        QPushButton *open = AppButtons::text(u"開く"_s, this);
        open->setObjectName(u"rowAttachments"_s);
        m_buttons.append({open, RowAction::Attachments});
        connect(open, &QPushButton::clicked, this, [this] { m_trigger(m_sourceRow, RowAction::Attachments); });
        layout->addWidget(open, 0, Qt::AlignLeft);
        return;
    }
    // The layout has to exist before the calls to add, which append to layout().
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    if (kind == Kind::DraftActions) {
        add(u"再開"_s, u"rowResume"_s, false, RowAction::Resume);
    } else {
        add(u"修正"_s, u"rowEdit"_s, false, RowAction::Edit);
        add(u"詳細"_s, u"rowDetail"_s, false, RowAction::Detail);
    }
    add(u"削除"_s, u"rowDelete"_s, true, RowAction::Delete);
    // The stretch takes the spare width, so the buttons stay together at the leading edge.
    layout->addStretch(1);
}

void SavedAnswersTableCell::add(const QString &text, const QString &objectName, bool error, RowAction action)
{
    QPushButton *button = error ? AppButtons::filled(text, this) : AppButtons::outlined(text, this);
    AppButtons::makeCompact(button);
    if (error)
        AppButtons::setTone(button, AppButtons::Tone::Error);
    button->setObjectName(objectName);
    connect(button, &QPushButton::clicked, this, [this, action] { m_trigger(m_sourceRow, action); });
    m_buttons.append({button, action});
    static_cast<QBoxLayout *>(layout())->addWidget(button);
}

SavedAnswersTableCell::Kind SavedAnswersTableCell::kindFor(int column, const SavedListEntry &entry)
{
    // The column is tested first: drafts and saved entries share one kind of attachments cell, and
    // every other column gets action buttons.
    if (column == SavedAnswersModel::Attachments)
        return Kind::Attachments;
    return entry.isDraft() ? Kind::DraftActions : Kind::SavedActions;
}

// Changes texts and the row only, never the set of buttons: a saved entry bound to a DraftActions
// cell would still offer "再開", so the kind has to match kindFor first.
void SavedAnswersTableCell::bind(int sourceRow, const SavedListEntry &entry, const Namer &name)
{
    m_sourceRow = sourceRow;
    // Only an Attachments cell has this label; three attachments read "3件".
    if (m_count)
        m_count->setText(u"%1件"_s.arg(entry.attachmentCount));
    for (const auto &[button, action] : std::as_const(m_buttons))
        button->setAccessibleName(name(action));
}
