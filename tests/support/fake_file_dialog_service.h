#pragma once

#include "services/file_dialog_service.h"

#include <QList>

// A save dialog that answers every request with a set path, or as cancelled,
// from the event loop, and records what it was asked.
class FakeFileDialogService final : public FileDialogService
{
public:
    struct Request
    {
        QString suggestedName;
        FileTypeGroup filter;
    };

    FakeFileDialogService() = default;

    // std::nullopt answers as if the user cancelled.
    void answerWith(std::optional<QString> path) { m_answer = std::move(path); }
    const QList<Request> &requests() const { return m_requests; }

    void getSaveFileName(const QString &suggestedName, const FileTypeGroup &filter, QObject *context,
                         std::function<void(std::optional<QString>)> done) override;

    // The paths the open-files dialog answers with; empty answers as cancelled.
    void answerOpenWith(QStringList paths) { m_openAnswer = std::move(paths); }
    // The file-type groups of every open-files request, in order.
    const QList<QList<FileTypeGroup>> &openRequests() const { return m_openRequests; }

    void getOpenFileNames(const QList<FileTypeGroup> &groups, QObject *context,
                          std::function<void(QStringList)> done) override;

    // The one-file dialog answers with the first path of answerOpenWith(), or
    // as cancelled when there is none; it records its filter and folder.
    void getOpenFileName(const FileTypeGroup &filter, const QString &directory, QObject *context,
                         std::function<void(std::optional<QString>)> done) override;
    const QList<std::pair<FileTypeGroup, QString>> &openFileRequests() const { return m_openFileRequests; }

private:
    std::optional<QString> m_answer;
    QList<Request> m_requests;
    QStringList m_openAnswer;
    QList<QList<FileTypeGroup>> m_openRequests;
    QList<std::pair<FileTypeGroup, QString>> m_openFileRequests;
};
