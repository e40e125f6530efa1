/*
 * Checks a file on the disk, hands it to the current opener and turns the first step that fails
 * into an outcome with a message. The queued form does the same work at once and postpones only
 * the answer.
 */
#include "file_opening.h"

#include "file_opener.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace FileOpening {

FileOpenOutcome openNow(const QString &path)
{
    const QFileInfo file(path);
    // A folder counts as not found too.
    if (path.isEmpty() || !file.exists() || !file.isFile())
        return {FileOpenOutcome::Kind::FileNotFound, u"ファイルが見つかりません"_s};
    if (!file.isReadable())
        return {FileOpenOutcome::Kind::PermissionDenied, u"ファイルを読み取る権限がありません"_s};
    if (!FileOpener::current().openFile(path))
        return {FileOpenOutcome::Kind::NoApplication, u"このファイルを開くアプリが見つかりません"_s};
    return {FileOpenOutcome::Kind::Done, QString()};
}

void open(const QString &path, QObject *context, std::function<void(FileOpenOutcome)> done)
{
    FileOpenOutcome outcome = openNow(path);
    // The file has already been handed over, whether or not anyone wants the outcome.
    if (!done)
        return;
    Q_ASSERT(context);
    QMetaObject::invokeMethod(
        context, [done = std::move(done), outcome = std::move(outcome)] { done(outcome); }, Qt::QueuedConnection);
}

} // namespace FileOpening
