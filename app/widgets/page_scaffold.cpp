#include "page_scaffold.h"

#include "app_bar.h"
#include "focus_navigator.h"
#include "hover_refresh.h"
#include "snack_bar.h"
#include "snack_bar_host.h"
#include "tab_order.h"
#include "touch_targets.h"
#include "theme/app_spacing.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The page's scrolling column. Besides the arrows and Page Up/Down it takes
// Home and End (with Ctrl too) to the start and end of the page, from
// wherever they come that did not use them: the column itself, a button, a
// label.
class PageScrollArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // Ends the view `inset` above the area's foot; what showed at the view's
    // foot stays in sight, moving up with it (and back down after).
    void setBottomInset(int inset)
    {
        const int change = inset - viewportMargins().bottom();
        if (change == 0)
            return;
        QScrollBar *bar = verticalScrollBar();
        const int before = bar->value();
        setViewportMargins(0, 0, 0, inset);
        if (isVisible())
            bar->setValue(before + change);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
            && (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
            QScrollBar *bar = verticalScrollBar();
            bar->setValue(event->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
            event->accept();
            return;
        }
        QScrollArea::keyPressEvent(event);
    }
};

} // namespace

PageScaffold::PageScaffold(const QString &title, Margins margins, QWidget *parent, Body body)
    : QWidget(parent)
{
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!title.isEmpty()) {
        m_appBar = new AppBar(title, this);
        layout->addWidget(m_appBar);
    }

    const QMargins padding =
        margins == Margins::Input ? AppSpacing::pagePadding() : AppSpacing::pagePaddingNoKeyboard();
    m_padding = padding;
    if (body == Body::FullWindow) {
        auto *content = new QWidget(this);
        content->setObjectName(u"pageContent"_s);
        m_contentLayout = new QVBoxLayout(content);
        m_contentLayout->setContentsMargins(padding);
        m_contentLayout->setSpacing(0);
        layout->addWidget(content, 1);
        return;
    }

    m_scrollArea = new PageScrollArea(this);
    m_scrollArea->setObjectName(u"pageScrollArea"_s);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Where a page that is read holds the focus (firstFocus), but not a
    // place to stop when tabbing through controls.
    m_scrollArea->setFocusPolicy(Qt::ClickFocus);
    m_scrollArea->setAccessibleName(title);
    TouchTargets::enableFingerScrolling(m_scrollArea);
    layout->addWidget(m_scrollArea, 1);

    // One column at most kMaxColumnWidth wide, centred, so that a wide window
    // does not stretch fields and buttons beyond reading width. It fills at
    // least the visible height and keeps its content at the top.
    auto *canvas = new QWidget;
    canvas->setObjectName(u"pageCanvas"_s);
    auto *canvasLayout = new QHBoxLayout(canvas);
    canvasLayout->setContentsMargins(padding);
    canvasLayout->setSpacing(0);
    auto *column = new QWidget(canvas);
    column->setObjectName(u"pageContent"_s);
    column->setMaximumWidth(kMaxColumnWidth);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    columnLayout->addLayout(m_contentLayout);
    columnLayout->addStretch(1);
    canvasLayout->addStretch(0);
    canvasLayout->addWidget(column, 1);
    canvasLayout->addStretch(0);
    m_scrollArea->setWidget(canvas);

    // Scrolling moves the page under a resting pointer.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { HoverRefresh::schedule(this); });
}

PageScaffold::~PageScaffold() = default;

QWidget *PageScaffold::firstFocus() const
{
    QWidget *body = m_scrollArea ? static_cast<QWidget *>(m_scrollArea)
                                 : m_contentLayout->parentWidget();
    const QList<QWidget *> stops = TabOrder::stops(body);
    if (!stops.isEmpty() && isInView(stops.constFirst()))
        return stops.constFirst();
    return m_scrollArea ? static_cast<QWidget *>(m_scrollArea) : const_cast<PageScaffold *>(this);
}

bool PageScaffold::isInView(const QWidget *widget) const
{
    if (!widget || !m_scrollArea)
        return widget != nullptr;
    QWidget *viewport = m_scrollArea->viewport();
    if (!viewport->isAncestorOf(widget))
        return false;
    const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    const int room = qMax(0, qMin(FocusNavigator::kVisibleMargin, (viewport->height() - shown.height()) / 2));
    return viewport->rect().contains(shown.adjusted(0, -room, 0, room));
}

void PageScaffold::setBottomInset(int inset)
{
    inset = qMax(0, inset);
    if (inset == m_bottomInset)
        return;
    m_bottomInset = inset;
    if (m_scrollArea)
        static_cast<PageScrollArea *>(m_scrollArea)->setBottomInset(inset);
    else
        m_contentLayout->setContentsMargins(m_padding + QMargins(0, 0, 0, inset));
}

void PageScaffold::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Clear of the window's snack bars, also of one shown already.
    SnackBarHost *host = SnackBarHost::forWindow(window());
    connect(host, &SnackBarHost::reservedChanged, this, &PageScaffold::setBottomInset, Qt::UniqueConnection);
    setBottomInset(host->reservedHeight());
}

void PageScaffold::requestFirstFocus(Taking taking)
{
    // Whether the first control shows depends on where the layouts put it,
    // which they have done by the time the page is first painted.
    QWidget *painted = m_scrollArea ? m_scrollArea->viewport() : static_cast<QWidget *>(this);
    if (!m_focusPending)
        painted->installEventFilter(this);
    m_focusPending = true;
    m_focusTaking = taking;
    painted->update();
}

bool PageScaffold::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *painted = m_scrollArea ? m_scrollArea->viewport() : static_cast<QWidget *>(this);
    if (m_focusPending && watched == painted && event->type() == QEvent::Paint) {
        m_focusPending = false;
        painted->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Unless the user, or a dialog the page opened, has the focus by now.
                const QWidget *focus = QApplication::focusWidget();
                const bool untouched = !focus || focus == this || focus == m_scrollArea
                                       || !window()->isAncestorOf(focus) || (isAncestorOf(focus) && !focus->isVisible());
                if (isVisible() && (untouched || m_focusTaking == Taking::Always))
                    focusFirstControl();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void PageScaffold::focusFirstControl()
{
    QWidget *target = firstFocus();
    if (!target)
        return;
    if (target->focusPolicy() == Qt::NoFocus)
        target->setFocusPolicy(Qt::ClickFocus);
    target->setFocus(Qt::OtherFocusReason);
    // A field that holds an answer is ready to go on with it.
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->end(false);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(target))
        text->moveCursor(QTextCursor::End);
}
