#pragma once

#include "models/lifestyle_hobby.h"
#include "models/lifestyle_reflection.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The lifestyle page's steps over the record's reflection: which step follows
// which, what each step says, and the edits each control makes. No store, no
// dialog and no signal: the controller saves, asks and tells the view.
//
// Steps: 0 the opening question, 1 to 3 the questions it may answer, 4 the
// family's entries (each edited in three sub-steps), 5 the story.
class LifestyleFlow final
{
public:
    static constexpr int kOpeningStep = 0;
    static constexpr int kLastQuestionStep = 3;
    static constexpr int kFamilyStep = 4;
    static constexpr int kStoryStep = 5;
    static constexpr int kLastHobbyStep = 2;

    // The companion chips of step 2 and the person chips of a family entry.
    static const QStringList &companionChoices();
    static const QStringList &personChoices();
    // "activity", "companions" or "values" for steps 1 to 3; "" otherwise.
    static QString answerKeyForStep(int step);

    // `reflection` is the record's and must outlive the flow.
    LifestyleFlow(LifestyleReflection &reflection, bool returnToCaller);

    const LifestyleReflection &reflection() const { return m_reflection; }
    bool isReturnMode() const { return m_returnToCaller; }
    int step() const { return m_reflection.step; }
    int hobbyStep() const { return m_reflection.hobbyStep; }
    // The family entry being edited, or nullptr.
    const LifestyleHobby *editedHobby() const;

    // Texts that follow the state.
    QString title() const;
    QString stageLabel() const;
    QString primaryLabel() const;
    bool showsSkip() const;
    QString questionForStep(int step) const;
    // The examples text of step 3, which follows the opening and activity.
    QString valuesExamples() const;
    // "確認した内容：…" of the earlier-answer card; "" when nothing was taken
    // over from the opening.
    QString confirmedLine() const;
    bool isCompanionSelected(QStringView chip) const;
    // Hobby questions use the edited entry's label.
    QString hobbyQuestion() const;
    QString enjoymentQuestion() const;
    // The lines of the question that offers `suggestions`.
    static QStringList suggestionLines(const LifestyleReflection::Suggestions &suggestions);

    // The page is ready: a revision always begins at the opening question,
    // and a page opened at the story has one.
    void start();
    // Moves to `step` (the story is fixed on the way to it).
    void go(int step);

    // What a forward or back press did, for the controller to save and tell.
    enum class Move {
        EntrySubStep, // another sub-step of the edited entry, or back to the list
        Step,         // a new step()
        Suggestions,  // the opening suggests answers: ask, then answerSuggestions()
        Story,        // the story's forward button: nothing moved, the page hands over
        LeavePage,    // back from the opening question: nothing moved
    };
    // 次へ (skip false) and あとで (skip true). Leaving a question marks it
    // skipped or not; from the opening, a blank opening goes to the family and
    // answered questions are passed.
    Move forward(bool skip);
    Move back();
    // The answer to Move::Suggestions: `accepted` (empty when declined) is
    // taken, and the opening question is left.
    void answerSuggestions(const LifestyleReflection::Suggestions &accepted);

    // Typing; false when the text is what was there (input-method
    // composition reports such changes).
    bool setOpening(const QString &text);
    bool setAnswer(const QString &key, const QString &text);
    // "先ほどの回答を使って次へ": the opening becomes the current question's
    // answer. False on a step without one.
    bool useOpeningForAnswer();
    void toggleCompanion(const QString &chip);

    struct RemovedHobby
    {
        LifestyleHobby entry;
        qsizetype position = 0;
    };
    // A new entry, edited from its first sub-step.
    void addHobby(const QString &id);
    bool editHobby(const QString &id);
    std::optional<RemovedHobby> removeHobby(const QString &id);
    // Undo: false when the entry is back already.
    bool restoreHobby(const RemovedHobby &removed);
    // Whether the current step shows the family's entries.
    bool showsEntries() const;

    // The edited entry's fields; false when nothing changed.
    bool setHobbyPerson(const QString &person);
    bool setHobbyNickname(const QString &text);
    bool setHobbyByFamily(bool byFamily);
    bool setHobbyText(const QString &text);
    bool setHobbyEnjoyment(const QString &text);
    // "最初に書いたことを使う" on the hobby sub-step.
    bool useOpeningForHobby();

private:
    LifestyleHobby *_editedHobby();
    int _stepAfterQuestion(int fromStep) const;

    LifestyleReflection &m_reflection;
    const bool m_returnToCaller;
};
