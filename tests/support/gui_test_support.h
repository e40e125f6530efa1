#pragma once

#include "widgets/app_dialog.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Helpers of the GUI tests: find what the window shows and answer it the way
// a user would, waiting on conditions rather than on time.
namespace GuiTest {

// How long a wait for what the window shows may take before it fails. The
// waits end as soon as it shows, so only a fault costs this; QtTest's own
// 5 s were too short for a slow or busy machine (the Windows tests under
// Wine beside other builds).
inline constexpr int kWaitMs = 60000;

// The dialog open on top in `window`, or nullptr.
inline AppDialog *openDialog(const QWidget *window)
{
    AppDialog *top = nullptr;
    const QList<AppDialog *> dialogs = window->findChildren<AppDialog *>();
    for (AppDialog *dialog : dialogs) {
        if (dialog->isVisible())
            top = dialog;
    }
    return top;
}

// Waits until a dialog titled `title` is open; nullptr when none came.
inline AppDialog *waitForDialog(const QWidget *window, const QString &title)
{
    AppDialog *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            AppDialog *dialog = openDialog(window);
            if (dialog && dialog->title() == title)
                found = dialog;
            return found != nullptr;
        },
        kWaitMs);
    return found;
}

inline QPushButton *dialogButton(const AppDialog *dialog, const QString &text)
{
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

inline QStringList dialogButtonTexts(const AppDialog *dialog)
{
    QStringList texts;
    const QList<QPushButton *> buttons = dialog->findChild<QWidget *>(QStringLiteral("dialogActions"))
                                             ->findChildren<QPushButton *>();
    for (const QPushButton *button : buttons)
        texts << button->text();
    return texts;
}

inline QString dialogMessage(const AppDialog *dialog)
{
    const auto *label = dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"));
    return label ? label->text() : QString();
}

// The file dialog open on screen, or nullptr.
inline QFileDialog *openFileDialog()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Presses the action labelled `text` and waits until the dialog has closed.
inline bool answer(AppDialog *dialog, const QString &text)
{
    QPushButton *button = dialogButton(dialog, text);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, kWaitMs);
}

// A click on the veil beside the dialog, where a tap outside lands.
inline void clickOutside(AppDialog *dialog)
{
    QWidget *scrim = dialog->parentWidget();
    QTest::mouseClick(scrim, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

// Texts of the transient messages shown or waiting in the window of `anchor`.
inline QStringList snackTexts(const QWidget *anchor)
{
    QStringList texts;
    const QList<SnackBar *> bars = SnackBar::messages(anchor);
    for (const SnackBar *bar : bars)
        texts << bar->text();
    return texts;
}

inline bool waitForSnack(const QWidget *anchor, const QString &text)
{
    return QTest::qWaitFor([&] { return snackTexts(anchor).contains(text); }, kWaitMs);
}

// Runs every event posted so far (and those they post in turn, `rounds`
// deep): what has not happened then was not about to happen.
inline void flushEvents(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        bool reached = false;
        QObject marker;
        QMetaObject::invokeMethod(&marker, [&reached] { reached = true; }, Qt::QueuedConnection);
        (void)QTest::qWaitFor([&reached] { return reached; }, kWaitMs);
    }
}

// Types `text` as the user would: ASCII by keys, anything else committed by
// the input method, as a Japanese keyboard does.
inline void typeText(QWidget *widget, const QString &text)
{
    QString keys;
    const auto flushKeys = [&] {
        if (!keys.isEmpty())
            QTest::keyClicks(widget, keys);
        keys.clear();
    };
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            keys += ch;
            continue;
        }
        flushKeys();
        QInputMethodEvent event;
        event.setCommitString(QString(ch));
        QCoreApplication::sendEvent(widget, &event);
    }
    flushKeys();
}

// Key presses carrying each character, as a keyboard layout that has them
// would send (QTest::keyClicks only knows Latin-1).
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// The accessible text of a label; paragraphs keep their markup in text().
inline QString plainText(const QLabel *label)
{
    return label->textFormat() == Qt::PlainText ? label->text() : label->accessibleName();
}

} // namespace GuiTest
