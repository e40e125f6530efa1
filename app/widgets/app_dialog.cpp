#include "app_dialog.h"

#include "app_buttons.h"
#include "app_dialog_accessible.h"
#include "balanced_label.h"
#include "text_label.h"
#include "dialog_scrim.h"
#include "navigation_stack.h"
#include "page_scaffold.h"
#include "tab_order.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRadius = 28;
constexpr int kPadding = 24;
constexpr int kMinWidth = 280;
constexpr int kMaxWidth = 560;
constexpr int kHorizontalInset = 40;
constexpr int kVerticalInset = 24;
constexpr int kActionSpacing = 8;
const QMargins kDefaultContentMargins(kPadding, 16, kPadding, kPadding);

PageScaffold *pageOf(QWidget *anchor)
{
    for (QWidget *w = anchor; w; w = w->parentWidget()) {
        if (auto *page = qobject_cast<PageScaffold *>(w))
            return page;
    }
    return nullptr;
}

} // namespace

AppDialog::AppDialog(QWidget *anchor)
    : QDialog(new DialogScrim(anchor->window()))
    , m_scrim(static_cast<DialogScrim *>(parentWidget()))
    , m_page(pageOf(anchor))
    , m_layout(new QVBoxLayout(this))
    , m_title(new BalancedLabel(QString(), this))
    , m_contentHolder(new QWidget(this))
    , m_contentLayout(new QVBoxLayout(m_contentHolder))
    , m_actions(new QWidget(this))
    , m_actionsLayout(new QHBoxLayout(m_actions))
{
    // A dialog inside the window, not a window of its own: it shares the
    // window's look, its scrim can take the clicks outside, and tests and
    // screenshots see it as part of the window.
    setWindowFlags(Qt::Widget);
    setObjectName(u"appDialog"_s);
    AppDialogAccessible::installFactory();
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);

    m_title->setObjectName(u"dialogTitle"_s);
    m_title->setFont(AppTypography::font(AppTypography::headlineSmall));
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setContentsMargins(kPadding, kPadding, kPadding, 0);
    m_title->hide();

    m_contentHolder->setObjectName(u"dialogContent"_s);
    m_contentLayout->setContentsMargins(kDefaultContentMargins);
    m_contentLayout->setSpacing(0);

    m_actions->setObjectName(u"dialogActions"_s);
    m_actionsLayout->setContentsMargins(kPadding, 0, kPadding, kPadding);
    m_actionsLayout->setSpacing(kActionSpacing);
    m_actionsLayout->addStretch(1);
    m_actions->hide();

    m_layout->addWidget(m_title);
    m_layout->addWidget(m_contentHolder, 1);
    m_layout->addWidget(m_actions);

    connect(m_scrim, &DialogScrim::clicked, this, [this] {
        if (m_dismissible)
            done(kDismissed);
    });
    connect(m_scrim, &DialogScrim::resized, this, &AppDialog::reposition);
    // Deleted with the scrim, this dialog must not touch it: by then it is no
    // longer a DialogScrim, only the QWidget deleting its children.
    connect(m_scrim, &DialogScrim::destroying, this, [this] { m_scrim = nullptr; });
}

AppDialog::~AppDialog()
{
    // Deleted directly rather than through done(): the scrim goes as well.
    if (m_scrim)
        m_scrim->deleteLater();
}

QString AppDialog::title() const
{
    return m_title->text();
}

void AppDialog::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    updateAccessibleName();
}

void AppDialog::setMessage(const QString &message)
{
    auto *label = new TextLabel(message);
    label->setObjectName(u"dialogMessage"_s);
    label->setFont(AppTypography::font(AppTypography::bodyMedium));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppColors::color(AppColors::onSurfaceVariant));
    label->setPalette(palette);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setContentWidget(label);
    updateAccessibleName();
}

void AppDialog::setContentWidget(QWidget *content)
{
    delete m_content;
    m_content = content;
    if (content)
        m_contentLayout->addWidget(content);
}

void AppDialog::setContentMargins(const QMargins &margins)
{
    m_contentLayout->setContentsMargins(margins);
}

QPushButton *AppDialog::addButton(const QString &text, ButtonKind kind, int result)
{
    QPushButton *button = nullptr;
    switch (kind) {
    case ButtonKind::Text:
        button = AppButtons::text(text, m_actions);
        break;
    case ButtonKind::Filled:
        button = AppButtons::filled(text, m_actions);
        AppButtons::makeCompact(button);
        // Enter answers with the filled action, wherever the focus is.
        button->setDefault(true);
        break;
    case ButtonKind::Outlined:
        button = AppButtons::outlined(text, m_actions);
        AppButtons::makeCompact(button);
        break;
    }
    m_actionsLayout->addWidget(button);
    m_actions->show();
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

void AppDialog::setDialogWidth(int width)
{
    m_fixedWidth = width;
    reposition();
}

void AppDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Right after a popup menu closed, the window may not be active
        // again yet and nothing has the focus: the focus to go back to is
        // then the one the window keeps.
        m_previousFocus = QApplication::focusWidget();
        if (!m_previousFocus && parentWidget())
            m_previousFocus = parentWidget()->window()->focusWidget();
        m_scrim->setGeometry(m_scrim->parentWidget()->rect());
        m_scrim->show();
        m_scrim->raise();
        reposition();
    }
    QDialog::setVisible(visible);
    if (visible) {
        focusFirstChild();
    } else {
        m_scrim->hide();
    }
}

void AppDialog::done(int result)
{
    if (m_finished)
        return;
    m_finished = true;
    const QPointer<QWidget> previousFocus = m_previousFocus;
    QDialog::done(result);
    // The answer may have opened another dialog, which holds the focus now
    // and keeps the page below disabled: then the page waits for it.
    if (previousFocus && previousFocus->isVisible() && previousFocus->isEnabled()) {
        previousFocus->setFocus(Qt::OtherFocusReason);
    } else if (m_page && m_page->isVisible() && m_page->isEnabled()) {
        // What had the focus went with the answer (a deleted row's button):
        // the page's first control takes it.
        m_page->focusFirstControl();
    }
    // One dialog, one answer: the scrim takes the dialog with it.
    m_scrim->deleteLater();
}

AppDialog *AppDialog::showMessage(QWidget *anchor, const QString &title, const QString &message,
                                  const QList<Action> &actions, bool dismissible, QObject *context,
                                  std::function<void(int)> answered)
{
    auto *dialog = new AppDialog(anchor);
    dialog->setTitle(title);
    dialog->setMessage(message);
    for (const Action &action : actions)
        dialog->addButton(action.text, action.kind, action.result);
    dialog->setDismissible(dismissible);
    if (answered) {
        Q_ASSERT(context);
        connect(dialog, &QDialog::finished, context, [context, answered = std::move(answered)](int result) {
            if (NavigationStack::isMounted(context))
                answered(result);
        });
    }
    dialog->open();
    return dialog;
}

bool AppDialog::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        reposition();
        break;
    case QEvent::Show:
        // QDialog would place a window on the screen; this one is placed in
        // its scrim by reposition().
        return QWidget::event(event);
    default:
        break;
    }
    return QDialog::event(event);
}

void AppDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        if (m_dismissible)
            done(kDismissed);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AppDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(shape, AppColors::color(AppColors::surfaceContainerHigh));
}

void AppDialog::mousePressEvent(QMouseEvent *event)
{
    // Clicks on the dialog's own surface stay here and never reach the scrim.
    event->accept();
}

void AppDialog::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

bool AppDialog::focusNextPrevChild(bool next)
{
    // Tab goes round the dialog only, in the order on screen; the page below
    // is out of reach.
    QWidget *current = QApplication::focusWidget();
    if (!current || !isAncestorOf(current))
        current = this;
    if (QWidget *candidate = TabOrder::next(this, current, next))
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void AppDialog::reposition()
{
    const QRect area = m_scrim->rect();
    if (area.isEmpty())
        return;
    const int available = qMax(kMinWidth, area.width() - 2 * kHorizontalInset);
    int width = m_fixedWidth > 0 ? m_fixedWidth : qBound(kMinWidth, naturalWidth(), kMaxWidth);
    width = balancedWidth(qMin(width, available));
    int height = m_layout->hasHeightForWidth() ? m_layout->heightForWidth(width) : m_layout->sizeHint().height();
    height = qMin(height, qMax(0, area.height() - 2 * kVerticalInset));
    setGeometry(QRect(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height));
}

int AppDialog::balancedWidth(int width) const
{
    // A message that wraps is given the narrowest box that keeps its number
    // of lines, so that its last line is not a word or two alone; the title,
    // a heading, balances itself within what is left.
    auto *message = qobject_cast<const TextLabel *>(m_content);
    if (!message || message->objectName() != u"dialogMessage"_s || message->isHidden())
        return width;
    const QMargins content = m_contentLayout->contentsMargins();
    const int chrome = content.left() + content.right() + message->contentsMargins().left()
                       + message->contentsMargins().right();
    // A little air beside the longest line.
    constexpr int kAir = 4;
    const int text = width - chrome;
    const int balanced = message->balancedTextWidth(text);
    if (balanced + kAir >= text)
        return width;
    // Never narrower than the actions need side by side.
    return std::max({kMinWidth, balanced + chrome + kAir, m_actions->isHidden() ? 0 : m_actions->sizeHint().width()});
}

int AppDialog::naturalWidth() const
{
    // Wrapping labels report a narrow size hint; the dialog is as wide as
    // their lines are unbroken, so that short texts stay on one line.
    const auto unbroken = [](const QLabel *label) {
        if (!label || label->isHidden())
            return 0;
        const QRect lines = label->fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                              Qt::TextExpandTabs, label->text());
        const QMargins margins = label->contentsMargins();
        return lines.width() + margins.left() + margins.right() + 2;
    };
    const QMargins content = m_contentLayout->contentsMargins();
    int width = m_layout->sizeHint().width();
    width = qMax(width, unbroken(m_title));
    // Every text of the content as wide as its lines are unbroken, so that a
    // body that fits the widest dialog never wraps early.
    if (m_content) {
        QList<QLabel *> labels = m_content->findChildren<QLabel *>();
        if (auto *own = qobject_cast<QLabel *>(m_content))
            labels.append(own);
        for (const QLabel *label : std::as_const(labels)) {
            if (label->wordWrap() && label->isVisibleTo(this))
                width = qMax(width, unbroken(label) + content.left() + content.right());
        }
    }
    return width;
}

void AppDialog::updateAccessibleName()
{
    // Read out by its title; a dialog without one by its message.
    QString name = m_title->text();
    if (name.isEmpty()) {
        if (auto *message = qobject_cast<const QLabel *>(m_content);
            message && message->objectName() == u"dialogMessage"_s) {
            name = message->text();
        }
    }
    setAccessibleName(name);
}

void AppDialog::focusFirstChild()
{
    QWidget *current = QApplication::focusWidget();
    if (current && isAncestorOf(current))
        return;
    // Ready for the answer: a field takes the focus, ready for typing; else
    // the first thing to choose in the content (a list's entry); else the
    // action Enter answers with, so that the focus and Enter agree.
    const QList<QWidget *> stops = TabOrder::stops(this);
    QWidget *target = nullptr;
    for (QWidget *stop : stops) {
        if (stop->testAttribute(Qt::WA_InputMethodEnabled)) {
            target = stop;
            break;
        }
    }
    for (qsizetype i = 0; !target && i < stops.size(); ++i) {
        if (m_contentHolder->isAncestorOf(stops.at(i)))
            target = stops.at(i);
    }
    for (qsizetype i = 0; !target && i < stops.size(); ++i) {
        auto *button = qobject_cast<QPushButton *>(stops.at(i));
        if (button && button->isDefault())
            target = button;
    }
    if (!target && !stops.isEmpty())
        target = stops.constFirst();
    if (target) {
        target->setFocus(Qt::PopupFocusReason);
        return;
    }
    // Nothing to choose: the dialog itself keeps the keys (Escape, Tab) from
    // the page below.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::PopupFocusReason);
}
