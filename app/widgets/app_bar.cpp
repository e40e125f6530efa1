/*
 * Lays a back button, a centred title and a row of actions over one another in a single grid, and
 * turns a click on the button into a signal and, by default, the closing of the page. The stack
 * and page are looked up from the bar at click time, so the bar keeps no pointer to either.
 */
#include "app_bar.h"

#include "navigation_stack.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_typography.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

AppBar::AppBar(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_back(new QToolButton(this))
    , m_title(new QLabel(title, this))
    , m_actions(new QHBoxLayout)
{
    setObjectName(u"appBar"_s);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_back->setObjectName(u"appBarBack"_s);
    m_back->setProperty("variant", u"icon"_s);
    m_back->setToolTip(u"Back"_s);
    m_back->setAccessibleName(u"Back"_s);
    m_back->setIcon(AppIcons::icon(AppIcons::arrowBack, AppColors::color(AppColors::onSurface)));
    m_back->setIconSize(QSize(24, 24));
    m_back->setFixedSize(40, 40);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFocusPolicy(Qt::TabFocus);
    connect(m_back, &QToolButton::clicked, this, &AppBar::onBackClicked);

    m_title->setObjectName(u"appBarTitle"_s);
    m_title->setFont(AppTypography::font(AppTypography::appBarTitle));
    m_title->setAlignment(Qt::AlignCenter);
    // Keeps markup characters in a title from being read as rich text.
    m_title->setTextFormat(Qt::PlainText);

    // The title is centred on the whole bar, whatever stands at its ends.
    auto *layout = new QGridLayout(this);
    // The 40 px button sits in a 48 px target 4 from the start edge.
    layout->setContentsMargins(8, 12, 8, 12);
    layout->setSpacing(0);
    // The title spans all three columns and shares its cells with the button and the actions, so
    // their widths don't shift its centre.
    layout->addWidget(m_title, 0, 0, 1, 3, Qt::AlignCenter);
    layout->addWidget(m_back, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_actions->setSpacing(4);
    layout->addLayout(m_actions, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    layout->setColumnStretch(1, 1);
    layout->setColumnMinimumWidth(0, 48);
    layout->setColumnMinimumWidth(2, 48);
    // A long title can reach over its neighbours, so it lets mouse events through and the button
    // is raised above it.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_back->raise();
}

QString AppBar::title() const
{
    return m_title->text();
}

void AppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AppBar::setBackButtonVisible(bool visible)
{
    m_back->setVisible(visible);
}

void AppBar::addAction(QWidget *action)
{
    m_actions->addWidget(action);
    // Puts the action above the title in stacking order, as for the back button.
    action->raise();
}

void AppBar::onBackClicked()
{
    // The flag is read after the signal, so a directly connected handler can still switch closing
    // off for this click. A bar that isn't inside a navigation stack only emits.
    Q_EMIT backClicked();
    if (!m_closesPageOnBack)
        return;
    if (NavigationStack *stack = NavigationStack::of(this)) {
        if (QWidget *page = stack->pageOf(this))
            stack->close(page);
    }
}
