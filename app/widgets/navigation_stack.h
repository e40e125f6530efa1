#pragma once

#include "app_export.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
class QStackedLayout;
QT_END_NAMESPACE

// The stack of full-window pages. The first page stays for the whole run;
// every other page is pushed on top and closed again, optionally with a result.
//
// A push can carry a continuation that runs once the pushed page has been
// closed, later from the event loop, and only while its context object exists
// and is not part of a closed page: a page that was closed in the meantime
// never continues. Closed pages are deleted later.
class POLANICA_APP_EXPORT NavigationStack final : public QWidget
{
    Q_OBJECT

public:
    using Continuation = std::function<void(const QVariant &result)>;

    explicit NavigationStack(QWidget *parent = nullptr);
    ~NavigationStack() override;
    Q_DISABLE_COPY_MOVE(NavigationStack)

    // The bottom page; the stack takes ownership. Call once, before any push.
    void setFirstPage(QWidget *page);
    QWidget *firstPage() const;

    // Shows `page` on top; the stack takes ownership. `continuation`, if any,
    // runs with the page's result when it has been closed, unless `context`
    // is gone or closed by then.
    void push(QWidget *page, QObject *context = nullptr, Continuation continuation = {});

    // Closes `page` (and any page above it) with `result`. Does nothing for
    // the first page or a page that is not on this stack.
    void close(QWidget *page, const QVariant &result = {});
    // Closes the top page, unless it is the first one.
    void closeTop(const QVariant &result = {});
    // Closes every page above the first one, without results.
    void closeToFirst();

    QWidget *topPage() const;
    int depth() const;
    QWidget *pageAt(int index) const;

    // The stack that `widget` stands in, or nullptr.
    static NavigationStack *of(const QWidget *widget);
    // The page on this stack that holds `widget` (the page itself included).
    QWidget *pageOf(const QWidget *widget) const;

    // False once `object` is, or belongs to, a page that has been closed, and
    // for nullptr. Continuations after a wait ask this before they act.
    static bool isMounted(const QObject *object);
    // `f`, run only while `object` is mounted: the continuation of an
    // asynchronous step, which a closed page never runs.
    template <typename F>
    static auto whileMounted(const QObject *object, F f)
    {
        return [object = QPointer<const QObject>(object), f = std::move(f)](auto &&...args) mutable {
            if (isMounted(object))
                f(std::forward<decltype(args)>(args)...);
        };
    }

Q_SIGNALS:
    void topPageChanged(QWidget *page);

private:
    struct Entry
    {
        QPointer<QWidget> page;
        QPointer<QObject> context;
        Continuation continuation;
    };

    void closeFrom(std::size_t index, const QVariant &result);
    static void markClosed(QWidget *page);
    static void takeFocus(QWidget *page, bool restore);

    QStackedLayout *m_layout;
    std::vector<Entry> m_entries;
};
