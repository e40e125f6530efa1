/*
 * Derives absolute library and asset paths from a data folder, without checking that either exists
 * on disk.
 */
#include "engine_project.h"

#include <QDir>

using namespace Qt::StringLiterals;

EngineProject EngineProject::fromDataFolder(const QString &dataPath, std::vector<std::string> entryArguments)
{
    const QDir data(dataPath);
    return EngineProject{data.absoluteFilePath(u"app"_s), data.absoluteFilePath(u"assets"_s),
                         std::move(entryArguments)};
}
