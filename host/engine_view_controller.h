#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QPointer>
#include <QSize>

#include <string>
#include <vector>

struct EngineProject;

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// The engine that draws the application: the application library, loaded at
// run time, and the root view its entry returns.
class EngineViewController final
{
public:
    // Loads the project's library, resolves its entry and calls it with
    // `parent`; the view it returns is sized to `size`. Failures leave no
    // engine or no view.
    EngineViewController(QSize size, const EngineProject &project, QWidget *parent);
    // Destroys the view.
    ~EngineViewController();
    Q_DISABLE_COPY_MOVE(EngineViewController)

    // Whether the library and its entry were found.
    bool hasEngine() const;
    // The root view, or nullptr when the entry gave none (or it was deleted).
    QWidget *view() const;

private:
    // Never unloaded: the view's classes and their static data live in it
    // until the process ends.
    QLibrary m_library;
    // What the entry was given, kept for as long as the view lives in case
    // the library holds on to it.
    std::vector<std::string> m_argumentTexts;
    std::vector<const char *> m_arguments;
    QByteArray m_assetsPath;
    bool m_hasEngine = false;
    // Guarded: the view may be deleted with its parent window first.
    QPointer<QWidget> m_view;
};
