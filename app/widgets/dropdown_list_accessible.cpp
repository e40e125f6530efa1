#include "dropdown_list_accessible.h"

#include <QListView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace {

class DropdownEntryAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    DropdownEntryAccessible(QListView *view, int row)
        : m_view(view)
        , m_row(row)
    {
    }

    int row() const { return m_row; }

    bool isValid() const override { return m_view && m_view->model() && m_row >= 0 && m_row < m_view->model()->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        const QModelIndex entry = index();
        const QString spoken = entry.data(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? entry.data(Qt::DisplayRole).toString() : spoken;
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect shown = m_view->visualRect(index());
        return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const bool current = m_view->currentIndex() == index();
        state.selected = current;
        state.focused = current && m_view->hasFocus();
        if (!(index().flags() & Qt::ItemIsEnabled))
            state.disabled = true;
        if (!m_view->isVisible() || !m_view->viewport()->rect().intersects(m_view->visualRect(index())))
            state.invisible = state.offscreen = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && (index().flags() & Qt::ItemIsEnabled) ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        if (name != pressAction() || !isValid() || !m_view->isVisible() || !(index().flags() & Qt::ItemIsEnabled))
            return;
        // As the keyboard chooses: the entry becomes current and Enter takes
        // it, through the list's own handling (it closes and reports the
        // choice as the user's).
        m_view->setCurrentIndex(index());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view, &enter);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QModelIndex index() const { return m_view->model()->index(m_row, m_view->modelColumn()); }

    QPointer<QListView> m_view;
    int m_row;
};

} // namespace

DropdownListAccessible::DropdownListAccessible(QListView *view)
    : QAccessibleWidget(view, QAccessible::List)
{
}

DropdownListAccessible::~DropdownListAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_entries)) {
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
    }
}

QListView *DropdownListAccessible::view() const
{
    return static_cast<QListView *>(widget());
}

int DropdownListAccessible::childCount() const
{
    return view()->model() ? view()->model()->rowCount() : 0;
}

QAccessibleInterface *DropdownListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto found = m_entries.constFind(index); found != m_entries.cend()) {
        if (QAccessibleInterface *known = QAccessible::accessibleInterface(*found))
            return known;
    }
    auto *made = new DropdownEntryAccessible(view(), index);
    m_entries.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

int DropdownListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->parent() != this || child->role() != QAccessible::ListItem)
        return -1;
    return static_cast<const DropdownEntryAccessible *>(child)->row();
}

QAccessibleInterface *DropdownListAccessible::childAt(int x, int y) const
{
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}
