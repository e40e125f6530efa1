#include "navigation_stack.h"

#include "page_scaffold.h"

#include <QApplication>
#include <QStackedLayout>

namespace {

// Set on a page when it leaves the stack, before it is deleted.
constexpr char kClosedProperty[] = "polanicaClosedPage";

} // namespace

NavigationStack::NavigationStack(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QStackedLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

NavigationStack::~NavigationStack() = default;

void NavigationStack::setFirstPage(QWidget *page)
{
    Q_ASSERT(page);
    Q_ASSERT(m_entries.empty());
    m_entries.push_back(Entry{page, nullptr, {}});
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    Q_EMIT topPageChanged(page);
}

QWidget *NavigationStack::firstPage() const
{
    // Also null when the page was deleted elsewhere, since the entry holds a QPointer.
    return m_entries.empty() ? nullptr : m_entries.front().page.data();
}

void NavigationStack::push(QWidget *page, QObject *context, Continuation continuation)
{
    Q_ASSERT(page);
    Q_ASSERT(!m_entries.empty());
    m_entries.push_back(Entry{page, context, std::move(continuation)});
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    // Comes after the page is made current, because takeFocus() does nothing for a page that is
    // not visible.
    takeFocus(page, false);
    Q_EMIT topPageChanged(page);
}

void NavigationStack::close(QWidget *page, const QVariant &result)
{
    // Starts at 1, so the first page is never matched.
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        if (m_entries[i].page == page) {
            closeFrom(i, result);
            return;
        }
    }
}

void NavigationStack::closeTop(const QVariant &result)
{
    if (m_entries.size() > 1)
        closeFrom(m_entries.size() - 1, result);
}

void NavigationStack::closeToFirst()
{
    if (m_entries.size() > 1)
        closeFrom(1, QVariant());
}

void NavigationStack::closeFrom(std::size_t index, const QVariant &result)
{
    // The entries leave the stack before anything else happens, so topPage() below already names
    // the page that remains.
    std::vector<Entry> closing(std::make_move_iterator(m_entries.begin() + static_cast<std::ptrdiff_t>(index)),
                               std::make_move_iterator(m_entries.end()));
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index), m_entries.end());

    // Every closing page is marked before any continuation is queued, so
    // that a page closed together with the one it waits for stays silent.
    for (const Entry &entry : closing) {
        if (entry.page)
            markClosed(entry.page);
    }
    QWidget *top = topPage();
    if (top) {
        // QStackedLayout picks another current widget by itself when its current one is removed,
        // so the remaining page is shown before the removal.
        m_layout->setCurrentWidget(top);
        takeFocus(top, true);
    }
    for (const Entry &entry : closing) {
        if (entry.page) {
            m_layout->removeWidget(entry.page);
            entry.page->hide();
            // The call may come from a control inside the page, which has to outlive its own
            // signal handler.
            entry.page->deleteLater();
        }
    }

    // Top-most first, as the pages were closed; only the page closed by name
    // gets the result.
    for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        if (!it->continuation || !it->context)
            continue;
        // The last entry in reverse order is the one at `index`. Closing page 1 of a stack of four
        // queues the continuations of pages 3 and 2 with an empty value, then that of page 1 with
        // the result.
        const QVariant value = (it == std::prev(closing.rend())) ? result : QVariant();
        QObject *context = it->context;
        // With `context` as the receiver, Qt drops the queued call once that object is destroyed,
        // so the captured pointer is valid whenever the lambda runs. The check inside covers a
        // context that is closed but not deleted yet.
        QMetaObject::invokeMethod(
            context,
            [context, continuation = std::move(it->continuation), value] {
                if (isMounted(context))
                    continuation(value);
            },
            Qt::QueuedConnection);
    }
    Q_EMIT topPageChanged(top);
}

QWidget *NavigationStack::topPage() const
{
    return m_entries.empty() ? nullptr : m_entries.back().page.data();
}

int NavigationStack::depth() const
{
    return static_cast<int>(m_entries.size());
}

QWidget *NavigationStack::pageAt(int index) const
{
    if (index < 0 || index >= depth())
        return nullptr;
    return m_entries[static_cast<std::size_t>(index)].page.data();
}

NavigationStack *NavigationStack::of(const QWidget *widget)
{
    // Starts at the parent, so a stack asked about itself gives the stack around it, if there is
    // one.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<NavigationStack *>(w))
            return stack;
    }
    return nullptr;
}

QWidget *NavigationStack::pageOf(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // A closed page remains a child of the stack until its deletion, so being a direct child
        // is not enough; the entries decide.
        if (w->parentWidget() == this) {
            for (const Entry &entry : m_entries) {
                if (entry.page == w)
                    return entry.page;
            }
            return nullptr;
        }
    }
    return nullptr;
}

bool NavigationStack::isMounted(const QObject *object)
{
    if (!object)
        return false;
    // The mark sits on the page alone, so the walk goes up through all parents. An object outside
    // any page counts as mounted.
    for (const QObject *o = object; o; o = o->parent()) {
        if (o->property(kClosedProperty).toBool())
            return false;
    }
    return true;
}

void NavigationStack::takeFocus(QWidget *page, bool restore)
{
    if (!page->isVisible())
        return;
    // A page shown again gets back the control that had its focus.
    QWidget *last = restore ? page->focusWidget() : nullptr;
    if (last && last != page && last->isVisible() && last->isEnabled()) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Otherwise the page holds the focus for a moment, so that nothing of the
    // page below keeps it, and its first control takes it once the page is
    // laid out (whether it shows without scrolling depends on that).
    if (page->focusPolicy() == Qt::NoFocus)
        page->setFocusPolicy(Qt::ClickFocus);
    page->setFocus(Qt::OtherFocusReason);
    if (auto *scaffold = qobject_cast<PageScaffold *>(page))
        scaffold->requestFirstFocus();
}

void NavigationStack::markClosed(QWidget *page)
{
    page->setProperty(kClosedProperty, true);
}
