#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// The input method's composition (Japanese pre-edit text) in the program's
// text fields. A composition still under way when the user leaves the field,
// presses elsewhere, closes the window or a page copies its fields is
// committed first, so the field holds everything typed: the platform's input
// method is asked to commit it (on Windows the IME completes it), and where
// none does, the field commits the pre-edit text it shows.
class POLANICA_APP_EXPORT TextComposition final : public QObject
{
    Q_OBJECT

public:
    // Installs the application-wide part once: a mouse press or touch
    // anywhere but in the composing field commits that field first.
    static void install();

    // The pre-edit text `editor` shows (an InputLineEdit or InputTextEdit;
    // empty for any other widget).
    static QString preedit(const QWidget *editor);

    // Commits the composition of `editor`; returns whether there was one.
    static bool commit(QWidget *editor);
    // Commits the composition of every text field inside `root`.
    static void commitWithin(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
