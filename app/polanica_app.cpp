#include "polanica_app.h"

#include "screens/home_screen.h"
#include "theme/app_theme.h"
#include "widgets/focus_navigator.h"
#include "widgets/text_composition.h"
#include "widgets/app_accessibility.h"
#include "widgets/app_dialog.h"
#include "widgets/navigation_stack.h"
#include "widgets/touch_targets.h"
#include "widgets/unsaved_work.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PolanicaApp::PolanicaApp(const QString &assetsDir, QWidget *parent)
    : QWidget(parent)
    , m_stack(nullptr)
{
    AppTheme::registerAssets(assetsDir);
    AppAccessibility::installFactory();
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        AppTheme::apply(*application);
    // Before the event loop runs, a new application font reaches no existing
    // widget, and the host's window was made with the system's font: set on
    // the view, the application's font is what every page inherits.
    setFont(QApplication::font());
    FocusNavigator::install();
    TextComposition::install();
    TouchTargets::install();
    // The toolkit's own few texts (the back button's tooltip among them) are
    // English; every text of the application is Japanese.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    setObjectName(u"polanicaApp"_s);
    setWindowTitle(QString::fromUtf16(kTitle));
    setAutoFillBackground(true);

    m_stack = new NavigationStack(this);
    m_stack->setObjectName(u"navigationStack"_s);
    // Made inside the stack: a finished page tree given a new parent has every
    // widget of it re-styled, which costs more than building it.
    m_stack->setFirstPage(new HomeScreen(m_stack));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

bool PolanicaApp::hasUnsavedWork() const
{
    for (int i = m_stack->depth() - 1; i >= 0; --i) {
        if (const auto *page = dynamic_cast<const UnsavedWork *>(m_stack->pageAt(i)); page && page->hasUnsavedWork())
            return true;
    }
    return false;
}

bool PolanicaApp::event(QEvent *event)
{
    // The host places this view in its window after creating it.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Polish)
        watchWindow();
    return QWidget::event(event);
}

void PolanicaApp::watchWindow()
{
    QWidget *current = window();
    if (current == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = current;
    current->installEventFilter(this);
}

bool PolanicaApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Close) {
        // Japanese being composed is the user's text too: into its field (and
        // its page's answers) before anything is decided.
        TextComposition::commitWithin(m_watchedWindow);
    }
    if (watched == m_watchedWindow && event->type() == QEvent::Close && !allowClose()) {
        // Refused: the window stays, and the host sees no close.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PolanicaApp::allowClose()
{
    if (m_closeConfirmed || !hasUnsavedWork())
        return true;
    if (m_asking)
        return false;
    m_asking = true;
    enum Answer { Cancel, Close };
    AppDialog *dialog = AppDialog::showMessage(
        this, QString(), QString::fromUtf16(kUnsavedCloseMessage),
        {{u"キャンセル"_s, AppDialog::ButtonKind::Text, Cancel}, {u"閉じる"_s, AppDialog::ButtonKind::Filled, Close}},
        true, this, [this](int answer) {
            m_asking = false;
            if (answer != Close)
                return;
            m_closeConfirmed = true;
            if (m_watchedWindow)
                m_watchedWindow->close();
        });
    dialog->setObjectName(u"unsavedCloseDialog"_s);
    return false;
}
