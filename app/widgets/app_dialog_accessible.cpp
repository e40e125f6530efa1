/*
 * Gives accessibility clients a modal dialog interface for an AppDialog, made by a factory that Qt
 * calls with a class name and an object.
 */
#include "app_dialog_accessible.h"

#include "app_dialog.h"

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *createForAppDialog(const QString &className, QObject *object)
{
    if (className == u"AppDialog"_s) {
        if (auto *dialog = qobject_cast<AppDialog *>(object))
            return new AppDialogAccessible(dialog);
    }
    // Null declines the object, so Qt can go on to other factories.
    return nullptr;
}

} // namespace

AppDialogAccessible::AppDialogAccessible(AppDialog *dialog)
    : QAccessibleWidget(dialog, QAccessible::Dialog)
{
}

QAccessible::State AppDialogAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = true;
    return state;
}

void AppDialogAccessible::installFactory()
{
    // A static local is initialised once, so repeated calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(createForAppDialog);
        return true;
    }();
    Q_UNUSED(installed);
}
