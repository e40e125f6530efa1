/*
 * Resolves the application library's entry, calls it to create a widget and deletes that widget on
 * destruction.
 */
#include "engine_view_controller.h"

#include "engine_project.h"
#include "main.h"

#include <QWidget>

EngineViewController::EngineViewController(QSize size, const EngineProject &project, QWidget *parent)
    : m_library(project.libraryPath),
      m_argumentTexts(project.entryArguments),
      m_assetsPath(project.assetsPath.toUtf8())
{
    using Entry = QWidget *(*)(int, const char *const *, const char *, QWidget *);
    const auto entry = reinterpret_cast<Entry>(m_library.resolve(POLANICA_APP_ENTRY_SYMBOL));
    if (!entry)
        return;
    // Set before the entry call, so hasEngine() can be true while view() is null.
    m_hasEngine = true;

    m_arguments.reserve(m_argumentTexts.size() + 1);
    for (const std::string &argument : m_argumentTexts)
        m_arguments.push_back(argument.c_str());
    // The closing null is not counted: two arguments give a count of 2 and three pointers, which
    // borrow from m_argumentTexts.
    m_arguments.push_back(nullptr);
    m_view = entry(static_cast<int>(m_argumentTexts.size()), m_arguments.data(), m_assetsPath.constData(), parent);
    if (m_view)
        m_view->resize(size);
}

EngineViewController::~EngineViewController()
{
    // Runs before the members are destroyed, while the argument storage still exists.
    delete m_view.data();
}

bool EngineViewController::hasEngine() const
{
    return m_hasEngine;
}

QWidget *EngineViewController::view() const
{
    return m_view;
}
