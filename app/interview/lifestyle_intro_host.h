#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the lifestyle page's controller asks of the view around it: the
// dialogs, the transient message and the navigation. Every request answers
// through its callback, later or at once; the controller ignores answers that
// arrive after its page has gone.
class LifestyleIntroHost
{
public:
    LifestyleIntroHost() = default;
    virtual ~LifestyleIntroHost() = default;
    Q_DISABLE_COPY_MOVE(LifestyleIntroHost)

    // False once the page has left its navigation stack; answers that arrive
    // afterwards are dropped.
    virtual bool isPageMounted() const = 0;

    // Another interview's draft is stored; true replaces it, anything else
    // (dismissing included) answers false.
    virtual void confirmReplaceDraft(std::function<void(bool)> answer) = 0;
    // One line per suggested answer; true takes them over.
    virtual void confirmSuggestions(const QStringList &lines, std::function<void(bool)> answer) = 0;
    // The user's own story would be replaced; true allows it.
    virtual void confirmRegenerate(std::function<void(bool)> answer) = 0;
    // Asks for a new story text, pre-filled with `story`; nullopt when cancelled.
    virtual void askStoryText(const QString &story, std::function<void(std::optional<QString>)> answer) = 0;
    // A family entry was removed; `undo` puts it back.
    virtual void showHobbyRemoved(std::function<void()> undo) = 0;

    // Pushes the basic information page for the same record; `closed` runs
    // when that page has been closed again.
    virtual void openBasicInfo(std::function<void()> closed) = 0;
    // Closes this page; `result` is true after a save, nullopt for no value.
    virtual void closePage(std::optional<bool> result) = 0;
    // Closes every page above the first one.
    virtual void closeToFirstPage() = 0;
};
