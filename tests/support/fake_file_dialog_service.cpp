/*
 * Records what was asked at once, then queues the prepared answer so that the callback runs after
 * the call has returned. The answer is captured at the request, so changing it later affects only
 * later requests. If `context` is destroyed first, Qt drops the callback.
 */
#include "fake_file_dialog_service.h"

void FakeFileDialogService::getSaveFileName(const QString &suggestedName, const FileTypeGroup &filter,
                                            QObject *context, std::function<void(std::optional<QString>)> done)
{
    m_requests.append({suggestedName, filter});
    QMetaObject::invokeMethod(
        context, [done = std::move(done), answer = m_answer]() { done(answer); }, Qt::QueuedConnection);
}

void FakeFileDialogService::getOpenFileNames(const QList<FileTypeGroup> &groups, QObject *context,
                                             std::function<void(QStringList)> done)
{
    m_openRequests.append(groups);
    QMetaObject::invokeMethod(
        context, [done = std::move(done), answer = m_openAnswer]() { done(answer); }, Qt::QueuedConnection);
}

void FakeFileDialogService::getOpenFileName(const FileTypeGroup &filter, const QString &directory,
                                            QObject *context, std::function<void(std::optional<QString>)> done)
{
    m_openFileRequests.append({filter, directory});
    std::optional<QString> answer;
    // Of several prepared paths only the first is used; none leaves nullopt, which reads as
    // cancelled.
    if (!m_openAnswer.isEmpty())
        answer = m_openAnswer.first();
    QMetaObject::invokeMethod(
        context, [done = std::move(done), answer]() { done(answer); }, Qt::QueuedConnection);
}
