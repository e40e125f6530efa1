#pragma once

#include "models/lifestyle_reflection.h"

#include <QMetaType>
#include <QString>
#include <QTest>

// Where a lifestyle page move starts: the step, the answers so far and the
// family entry being edited.
struct LifestyleSetup
{
    int step = 0;
    QString opening;
    QString activity;
    QString companions;
    QString values;
    int editingSubStep = -1; // -1: no family entry edited
    bool returnMode = false;
};

Q_DECLARE_METATYPE(LifestyleSetup)

namespace LifestyleSetups {

inline LifestyleSetup at(int step, const QString &opening = {}, const QString &activity = {},
                         const QString &companions = {}, const QString &values = {})
{
    LifestyleSetup setup;
    setup.step = step;
    setup.opening = opening;
    setup.activity = activity;
    setup.companions = companions;
    setup.values = values;
    return setup;
}

// The reflection of `setup`: one family entry "h1", edited at the setup's
// sub-step unless it is -1, and every question marked skipped, so that a move
// shows which marks it sets and clears.
inline LifestyleReflection reflection(const LifestyleSetup &setup)
{
    using namespace Qt::StringLiterals;
    LifestyleReflection r;
    r.started = true;
    r.opening = setup.opening;
    r.activity = setup.activity;
    r.companions = setup.companions;
    r.values = setup.values;
    for (int step = 0; step <= 3; ++step)
        r.skipped.insert(QString::number(step));
    r.hobbies.append(LifestyleHobby(u"h1"_s, u"ご本人"_s, QString(), u"釣り"_s, QString(), false));
    if (setup.editingSubStep >= 0) {
        r.editingHobbyId = u"h1"_s;
        r.hobbyStep = setup.editingSubStep;
    }
    r.step = setup.step;
    return r;
}

// Where a move from `setup` left `r`: the step, the edited entry's sub-step
// (-1: none edited) and the skipped mark of the question left forward (-1:
// not skipped). A failure is reported to the running test.
inline void checkMove(const LifestyleReflection &r, const LifestyleSetup &setup, bool forward, int expectedStep,
                      int expectedSubStep, int skippedMark)
{
    using namespace Qt::StringLiterals;
    QCOMPARE(r.step, expectedStep);
    if (expectedSubStep < 0) {
        QCOMPARE(r.editingHobbyId, QString());
    } else {
        QCOMPARE(r.editingHobbyId, u"h1"_s);
        QCOMPARE(r.hobbyStep, expectedSubStep);
    }
    // A stale mark of the current question goes on "次へ" and stays on "あとで".
    if (setup.step <= 3 && forward)
        QCOMPARE(r.skipped.contains(QString::number(setup.step)), skippedMark == setup.step);
    if (setup.step == 4 && expectedStep == 5)
        QVERIFY(!r.storySource.isEmpty()); // the story is fixed on the way
}

} // namespace LifestyleSetups
