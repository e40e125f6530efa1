#pragma once

#include <QString>

#include <string>
#include <vector>

// What the engine window starts: the application library, its asset folder
// and the arguments passed to the library's entry.
struct EngineProject final
{
    // The library without its platform suffix ("…/data/app"); QLibrary adds
    // ".dll" / ".so" and the "lib" prefix where the platform wants one.
    QString libraryPath;
    // Absolute path of the asset folder beside the library.
    QString assetsPath;
    // The program's arguments after the program path, UTF-8 encoded.
    std::vector<std::string> entryArguments;

    // The project of a data folder laid out as the build ships it:
    // <data>/<app library> and <data>/assets/.
    static EngineProject fromDataFolder(const QString &dataPath, std::vector<std::string> entryArguments);
};
