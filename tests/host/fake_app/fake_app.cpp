// Stand-ins for the application library, built in three forms to drive the
// host through each outcome of loading it:
//   FAKE_APP_ROOT       the entry returns a root view that records what it was given;
//   FAKE_APP_NULL_ROOT  the entry returns nullptr;
//   FAKE_APP_NO_ENTRY   the library exports no entry at all.

#include "main.h"

#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

#if defined(FAKE_APP_ROOT)

QWidget *polanica_app_create_root(int argc, const char *const *args, const char *assetsDir, QWidget *parent)
{
    auto *root = new QWidget(parent);
    root->setObjectName(u"fakeRoot"_s);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(args[i]));
    root->setProperty("entryArguments", arguments);
    root->setProperty("argumentsTerminated", args[argc] == nullptr);
    root->setProperty("assetsDir", QString::fromUtf8(assetsDir));

    auto *layout = new QVBoxLayout(root);
    auto *field = new QLineEdit(root);
    field->setObjectName(u"fakeField"_s);
    layout->addWidget(field);
    layout->addStretch();
    return root;
}

#elif defined(FAKE_APP_NULL_ROOT)

QWidget *polanica_app_create_root(int, const char *const *, const char *, QWidget *)
{
    return nullptr;
}

#elif defined(FAKE_APP_NO_ENTRY)

extern "C" Q_DECL_EXPORT int fake_app_without_entry()
{
    return 0;
}

#endif
