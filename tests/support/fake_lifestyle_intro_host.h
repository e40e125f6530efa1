/*
 * Stands in for the page's dialogs by keeping the callbacks it is given, so nothing is answered
 * until a test invokes one. Counters and last arguments sit beside the callbacks as public members
 * for the test to read. Invoking a stored callback runs the controller's continuation directly,
 * within the test's own call.
 */
#pragma once

#include "interview/lifestyle_intro_host.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// Records what the lifestyle page's controller asks for and lets a test
// answer the dialogs when it chooses.
class FakeLifestyleIntroHost final : public LifestyleIntroHost
{
public:
    FakeLifestyleIntroHost() = default;

    bool isPageMounted() const override { return mounted; }
    void confirmReplaceDraft(std::function<void(bool)> answer) override
    {
        ++replaceAsked;
        // A second request replaces an unanswered callback; the counter still shows that both were
        // made.
        replaceAnswer = std::move(answer);
    }
    void confirmSuggestions(const QStringList &lines, std::function<void(bool)> answer) override
    {
        suggestionLines = lines;
        ++suggestionsAsked;
        suggestionsAnswer = std::move(answer);
    }
    void confirmRegenerate(std::function<void(bool)> answer) override
    {
        ++regenerateAsked;
        regenerateAnswer = std::move(answer);
    }
    void askStoryText(const QString &story, std::function<void(std::optional<QString>)> answer) override
    {
        // No counter here: `storyOffered` holding a value, even an empty string, shows that the
        // question was asked.
        storyOffered = story;
        storyAnswer = std::move(answer);
    }
    // Kept as a list, so earlier removals can still be undone after later ones.
    void showHobbyRemoved(std::function<void()> undo) override { undos.append(std::move(undo)); }
    void openBasicInfo(std::function<void()> closed) override
    {
        ++basicInfoOpened;
        basicInfoClosed = std::move(closed);
    }
    void closePage(std::optional<bool> result) override
    {
        ++closeCount;
        closedWith = result;
    }
    void closeToFirstPage() override { ++closedToFirstPage; }

    // Goes by the counters because closePage(std::nullopt) leaves `closedWith` empty.
    bool isClosed() const { return closeCount > 0 || closedToFirstPage > 0; }

    bool mounted = true;
    int replaceAsked = 0;
    std::function<void(bool)> replaceAnswer;
    int suggestionsAsked = 0;
    QStringList suggestionLines;
    std::function<void(bool)> suggestionsAnswer;
    int regenerateAsked = 0;
    std::function<void(bool)> regenerateAnswer;
    std::optional<QString> storyOffered;
    std::function<void(std::optional<QString>)> storyAnswer;
    QList<std::function<void()>> undos;
    int basicInfoOpened = 0;
    std::function<void()> basicInfoClosed;
    int closeCount = 0;
    std::optional<bool> closedWith;
    int closedToFirstPage = 0;
};
