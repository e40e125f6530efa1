#pragma once

#include "lifestyle_hobby.h"
#include "utils/json.h"
#include "utils/ordered_string_set.h"
#include "utils/row.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

// The lifestyle stage of an interview: the opening answer, three follow-up
// answers, family hobbies and the story composed from them.
class LifestyleReflection
{
public:
    // Answer key and suggested text, in the order "activity", "companions".
    using Suggestions = std::vector<std::pair<QString, QString>>;

    static constexpr QStringView kActivity = u"activity";
    static constexpr QStringView kCompanions = u"companions";
    static constexpr QStringView kValues = u"values";

    LifestyleReflection() = default;

    // Never fails: a non-object or a mistyped member gives the default.
    static LifestyleReflection fromJson(const Json &value);
    Json toJson() const;

    // The answer of "activity", "companions" or "values"; "" for any other key.
    QString answer(QStringView key) const;
    // Sets the answer of a known key; with `inferred` the key is also recorded
    // in fromOpening (even an unknown one). Never removes from fromOpening.
    void setAnswer(QStringView key, const QString &value, bool inferred = false);

    bool hasAnswers() const;
    bool hasContent() const;

    // Answers suggested from the opening text.
    Suggestions suggestions() const;
    void acceptSuggestions(const Suggestions &suggestions);
    // A changed opening clears the answers that were inferred from the old one.
    void setOpening(const QString &text);

    QString generateStory() const;
    QString story() const;
    void ensureStory();
    void regenerateStory();
    void editStory(const QString &text);
    void keepStory();

    // Compact JSON of the answers that the story is composed from.
    QString sourceSignature() const;
    bool isStale() const;

    Rows rows() const;

    friend bool operator==(const LifestyleReflection &, const LifestyleReflection &) = default;

    QString opening;
    QString activity;
    QString companions;
    QString values;
    QList<LifestyleHobby> hobbies;
    OrderedStringSet fromOpening;
    OrderedStringSet skipped;
    QString generatedStory;
    QString editedStory;
    QString storySource;
    bool hasEditedStory = false;
    bool started = false;
    int step = 0;
    QString sessionId;
    QString editingHobbyId;
    int hobbyStep = 0;
};
