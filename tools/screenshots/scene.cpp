/*
 * Carries out the steps of the screenshot scenarios on the live window: key presses, clicks,
 * dialog answers and scrolling, each followed by settle() so that the next step or the picture
 * sees the result. Targets are looked up at the moment of use, by object name or label. When a
 * named button or widget is not found, a line goes to stderr and the scenario carries on.
 * sampleRecord() supplies the customer data that other records are built on.
 */
#include "scene.h"

#include "screens/home_screen.h"
#include "services/lifestyle_draft_store.h"
#include "widgets/app_dialog.h"
#include "widgets/page_scaffold.h"

#include "screenshot_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace Review {

HomeScreen *Scene::home() const
{
    return qobject_cast<HomeScreen *>(stack()->firstPage());
}

void settle(int ms)
{
    Screenshots::settle(ms, &LifestyleDraftStore::waitForPendingWrites);
}

void key(QWidget *window, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    // Looked up again because the press may have moved the focus, as Tab does; the release then
    // goes to the new widget.
    target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &release);
    settle(60);
}

void press(QWidget *root, const QString &name)
{
    const QList<QAbstractButton *> buttons = root->findChildren<QAbstractButton *>(name);
    for (QAbstractButton *button : buttons) {
        // Several buttons may share a name, so hidden ones are passed over and the first visible
        // one is clicked.
        if (button->isVisible()) {
            button->click();
            settle();
            return;
        }
    }
    QTextStream(stderr) << "no button " << name << '\n';
}

AppDialog *openDialog(QWidget *window)
{
    const QList<AppDialog *> dialogs = window->findChildren<AppDialog *>();
    for (AppDialog *dialog : dialogs) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void answer(QWidget *window, const QString &text)
{
    AppDialog *dialog = openDialog(window);
    // With no dialog open the list is empty, so the code falls through to the message below.
    const QList<QPushButton *> buttons = dialog ? dialog->findChildren<QPushButton *>() : QList<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text) {
            button->click();
            settle();
            return;
        }
    }
    QTextStream(stderr) << "no dialog button " << text << '\n';
}

void scrollTo(PageScaffold *page, const QString &child, int above)
{
    auto *target = page->findChild<QWidget *>(child);
    if (!target) {
        QTextStream(stderr) << "no widget " << child << '\n';
        return;
    }
    // Measured in the scrolled content, not the viewport, so the result does not depend on the
    // current scroll position. The scroll bar limits the value to its range: a target near the end
    // stands lower than asked.
    const QPoint inCanvas = target->mapTo(page->scrollArea()->widget(), QPoint(0, 0));
    page->scrollArea()->verticalScrollBar()->setValue(inCanvas.y() - above);
    settle();
}

void scrollToEnd(PageScaffold *page)
{
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settle();
}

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

} // namespace Review
