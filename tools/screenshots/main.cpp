// Renders the review screenshots of the program, one scenario a file: each
// scenario opens the pages it needs in a fresh window on a throw-away
// preferences store, acts on them as a user would, and the window is saved
// (with any menu open over it). Runs offscreen.

#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/basic_info_screen.h"
#include "screens/home_screen.h"
#include "widgets/app_dialog.h"
#include "widgets/labeled_text_field.h"
#include "widgets/navigation_stack.h"
#include "widgets/outline_dropdown_field.h"

#include "scratch_preferences.h"
#include "screenshot_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>

#include <functional>
#include <list>
#include <memory>

using namespace Qt::StringLiterals;
using Screenshots::settle;

namespace {

// What a scenario works with: the window and records that outlive its pages.
struct Scene
{
    PolanicaApp &app;
    std::list<HearingFormData> &records;

    NavigationStack *stack() const { return app.navigationStack(); }

    template<typename Page, typename... Args>
    Page *push(Args &&...args)
    {
        auto *page = new Page(std::forward<Args>(args)...);
        stack()->push(page);
        settle();
        return page;
    }

    HearingFormData &record(const HearingFormData &from = {})
    {
        return records.emplace_back(from);
    }
};

struct Scenario
{
    QString name;
    QSize windowSize;
    std::function<void(Scene &)> act;
};

HearingFormData sampleRecord()
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.customerFurigana = u"ヤマダ タロウ"_s;
    record.phone = u"090-1234-5678"_s;
    record.email = u"taro.yamada@example.jp"_s;
    record.postalCode = u"2270062"_s;
    record.currentAddress = u"神奈川県横浜市青葉区青葉台1-2-3"_s;
    record.projectSite = u"東京都町田市南つくし野2丁目"_s;
    record.spouseStatus = u"あり"_s;
    record.childBoyCount = u"1"_s;
    record.childGirlCount = u"2"_s;
    record.otherFamilyNotes = u"将来は両親と同居予定\n小型犬1匹"_s;
    return record;
}

void key(QWidget *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &release);
    settle(60);
}

// Scrolls the page so that `child` stands `above` below the top of its view.
void scrollTo(PageScaffold *page, const QString &child, int above = 24)
{
    if (auto *target = page->findChild<QWidget *>(child)) {
        const QPoint inCanvas = target->mapTo(page->scrollArea()->widget(), QPoint(0, 0));
        page->scrollArea()->verticalScrollBar()->setValue(inCanvas.y() - above);
        settle();
    }
}

// The window with the menus and other popups open over it, where they stand.
QImage grabWithPopups(QWidget *window)
{
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (top != window && top->isVisible() && (top->windowFlags() & Qt::Popup) == Qt::Popup)
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    }
    painter.end();
    return picture.toImage();
}

const QList<Scenario> &scenarios()
{
    static const QList<Scenario> list{
        {u"home-8-wide-window"_s, QSize(1920, 1080), [](Scene &) {}},
        {u"basic-info-8-dropdown-open"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *page = scene.push<BasicInfoScreen>(scene.record(sampleRecord()));
             scrollTo(page, u"basic-spouse"_s, 24);
             auto *field = page->findChild<OutlineDropdownField *>(u"basic-boys"_s);
             field->comboBox()->setFocus(Qt::MouseFocusReason);
             field->comboBox()->showPopup();
             settle();
             // The pointer rests on the third entry.
             QAbstractItemView *view = field->comboBox()->view();
             view->setCurrentIndex(view->model()->index(2, 0));
             settle();
         }},
        {u"basic-info-9-keyboard-focus"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *page = scene.push<BasicInfoScreen>(scene.record(sampleRecord()));
             page->findChild<LabeledTextField *>(u"basic-other-family"_s)->editor()->setFocus(Qt::TabFocusReason);
             settle();
             // Tab on from the notes: the focus goes to "戻る", then "次へ".
             key(&scene.app, Qt::Key_Tab);
             key(&scene.app, Qt::Key_Tab);
         }},
        {u"home-9-dialog-keyboard"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *home = qobject_cast<HomeScreen *>(scene.stack()->firstPage());
             home->findChild<QPushButton *>(u"resumeByPhoneButton"_s)->click();
             settle();
             // Three digits and Enter: the error dialog, its OK ready for Enter.
             for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
                 key(&scene.app, k);
             key(&scene.app, Qt::Key_Return);
             settle(400);
             key(&scene.app, Qt::Key_Tab);
         }},
    };
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    Screenshots::useOffscreenPlatform();
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString only;
    if (const qsizetype at = arguments.indexOf(u"--only"_s); at >= 0 && at + 1 < arguments.size()) {
        only = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    const QDir outDir(arguments.isEmpty() ? QStringLiteral(POLANICA_SCREENSHOT_DIR) : arguments.first());
    QDir().mkpath(outDir.path());

    Screenshots::ScratchPreferences preferences;
    int failures = 0;
    for (const Scenario &scenario : scenarios()) {
        if (!only.isEmpty() && !scenario.name.startsWith(only))
            continue;
        std::list<HearingFormData> records;
        {
            PolanicaApp app(QStringLiteral(POLANICA_ASSETS_DIR));
            app.resize(scenario.windowSize);
            app.show();
            settle();
            Scene scene{app, records};
            scenario.act(scene);
            settle();
            const QString path = outDir.filePath(scenario.name + u".png"_s);
            if (grabWithPopups(&app).save(path)) {
                QTextStream(stdout) << path << '\n';
            } else {
                QTextStream(stderr) << "could not write " << path << '\n';
                ++failures;
            }
            // Menus and dialogs close with their window.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return failures == 0 ? 0 : 1;
}
