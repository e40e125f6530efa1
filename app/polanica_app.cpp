#include "polanica_app.h"

#include "screens/home_screen.h"
#include "theme/app_theme.h"
#include "widgets/focus_navigator.h"
#include "widgets/app_accessibility.h"
#include "widgets/navigation_stack.h"

#include <QApplication>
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
    FocusNavigator::install();
    // The toolkit's own few texts (the back button's tooltip among them) are
    // English; every text of the application is Japanese.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    setObjectName(u"polanicaApp"_s);
    setWindowTitle(QString::fromUtf16(kTitle));
    setAutoFillBackground(true);

    m_stack = new NavigationStack(this);
    m_stack->setObjectName(u"navigationStack"_s);
    m_stack->setFirstPage(new HomeScreen);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}
