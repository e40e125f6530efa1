/*
 * Finds the last separator after turning backslashes into slashes, so a single search serves both
 * kinds; a path such as /plot.pdf is its own dirname, not an empty one.
 */
#include "file_path.h"

namespace FilePath {

QString basename(QStringView path)
{
    QString slashed = path.toString();
    slashed.replace(u'\\', u'/');
    const qsizetype last = slashed.lastIndexOf(u'/');
    if (last >= 0 && last < slashed.size() - 1)
        return slashed.mid(last + 1);
    return slashed;
}

QString dirname(QStringView path)
{
    QString slashed = path.toString();
    slashed.replace(u'\\', u'/');
    const qsizetype last = slashed.lastIndexOf(u'/');
    if (last > 0)
        return slashed.left(last);
    return slashed;
}

} // namespace FilePath
