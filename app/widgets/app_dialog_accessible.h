#pragma once

#include <QAccessibleWidget>

class AppDialog;

// What assistive technology reads of an AppDialog: a dialog, named by its
// title, that is modal while it is open (the page below is disabled).
class AppDialogAccessible final : public QAccessibleWidget
{
public:
    explicit AppDialogAccessible(AppDialog *dialog);

    QAccessible::State state() const override;

    // Installs the factory that makes these; once per process is enough.
    static void installFactory();
};
