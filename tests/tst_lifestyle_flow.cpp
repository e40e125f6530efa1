/*
 * Checks how LifestyleFlow moves a LifestyleReflection through its steps: 0 to 3 are questions, 4
 * is the family list, whose entries have sub-steps 0 to 2, and 5 is the story. Each test builds a
 * reflection from a Setup, puts a flow on top of it, calls the flow and then compares the returned
 * Move, the texts or the state left in the reflection. The flow changes the reflection it was
 * given, so results are read from `r`, which must outlive the flow.
 */
#include "interview/lifestyle_flow.h"
#include "support/lifestyle_setup.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The buttons of the page. Next and Skip both go to forward() and differ only in its flag; Back
// goes to back().
enum class Press { Next, Skip, Back };
using Move = LifestyleFlow::Move;

using Setup = LifestyleSetup;
using LifestyleSetups::at;

} // namespace

// Lets the enum travel through the QVariant-based test tables. The macro has to stand outside any
// namespace, which is why it follows the anonymous one.
Q_DECLARE_METATYPE(Press)
Q_DECLARE_METATYPE(Move)

class TestLifestyleFlow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moves_data();
    void moves();
    void suggestionsAnswered_data();
    void suggestionsAnswered();
    void texts_data();
    void texts();
    void companionChips_data();
    void companionChips();
};

// One row per press: the starting state, the button, the Move returned and the state expected
// afterwards. The arguments of at() after the step are the opening and then the answers to
// questions 1, 2 and 3.
void TestLifestyleFlow::moves_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Press>("press");
    QTest::addColumn<Move>("move");
    QTest::addColumn<int>("expectedStep");
    QTest::addColumn<int>("expectedSubStep"); // -1: no entry edited afterwards
    QTest::addColumn<int>("skippedMark");     // the step expected in `skipped`, -1 none

    // This opening names both an activity and a companion, so suggestions can be drawn from it;
    // `plain` yields none.
    const QString opening = u"家族と映画を見たい"_s;
    const QString plain = u"庭でのんびりしたい"_s;

    // With a blank opening, questions 1 to 3 are passed over and the flow goes straight to 4. Only
    // あとで marks step 0 as skipped.
    QTest::newRow("0 blank: 次へ") << at(0) << Press::Next << Move::Step << 4 << -1 << -1;
    QTest::newRow("0 blank: あとで") << at(0) << Press::Skip << Move::Step << 4 << -1 << 0;
    QTest::newRow("0 blank: back") << at(0) << Press::Back << Move::LeavePage << 0 << -1 << -1;
    // A full-width space, a normal space and a line break together still count as no answer.
    QTest::newRow("0 spaces count as blank") << at(0, u"　 \n"_s) << Press::Next << Move::Step << 4 << -1 << -1;

    // Suggestions are asked before the question is left; the answer moves on.
    QTest::newRow("0 opening: 次へ with suggestions") << at(0, opening) << Press::Next << Move::Suggestions << 0 << -1
                                                      << -1;
    QTest::newRow("0 opening: 次へ without suggestions") << at(0, plain) << Press::Next << Move::Step << 1 << -1 << -1;
    QTest::newRow("0 opening: 次へ passes answered 1")
            << at(0, plain, u"読書"_s) << Press::Next << Move::Step << 2 << -1 << -1;
    // The flow stops at the first blank question. Question 1 is answered and 2 holds only a space,
    // so it lands on 2, although 3 is answered.
    QTest::newRow("0 opening: 次へ stops at blank 2")
            << at(0, plain, u"読書"_s, u" "_s, u"静けさ"_s) << Press::Next << Move::Step << 2 << -1 << -1;
    QTest::newRow("0 opening: 次へ passes all answered")
            << at(0, plain, u"読書"_s, u"家族と"_s, u"静けさ"_s) << Press::Next << Move::Step << 4 << -1 << -1;
    // The same opening asks about suggestions on 次へ, but あとで goes on without asking.
    QTest::newRow("0 opening: あとで, no suggestions") << at(0, opening) << Press::Skip << Move::Step << 1 << -1 << 0;
    QTest::newRow("0 opening: あとで passes answered")
            << at(0, opening, u"映画"_s, u"家族と"_s) << Press::Skip << Move::Step << 3 << -1 << 0;
    QTest::newRow("0 opening: back") << at(0, opening) << Press::Back << Move::LeavePage << 0 << -1 << -1;

    for (int step = 1; step <= 3; ++step) {
        const QByteArray name = QByteArray::number(step);
        // Questions answered already are not passed from steps 1 to 3.
        const Setup setup = at(step, opening, u"映画"_s, u"家族と"_s, u"迫力"_s);
        // Step 1 leads to 2 even though 2 is answered here; the passing of answered questions
        // happens only when leaving step 0.
        QTest::newRow(QByteArray(name + ": 次へ").constData()) << setup << Press::Next << Move::Step << step + 1 << -1 << -1;
        QTest::newRow(QByteArray(name + ": あとで").constData()) << setup << Press::Skip << Move::Step << step + 1 << -1 << step;
        QTest::newRow(QByteArray(name + ": back").constData()) << setup << Press::Back << Move::Step << step - 1 << -1 << -1;
    }

    QTest::newRow("4: 暮らしを振り返る") << at(4) << Press::Next << Move::Step << 5 << -1 << -1;
    // Unlike on steps 0 to 3, あとで leaves no skipped mark here.
    QTest::newRow("4: あとで") << at(4) << Press::Skip << Move::Step << 5 << -1 << -1;
    QTest::newRow("4: back") << at(4) << Press::Back << Move::Step << 3 << -1 << -1;

    for (int subStep = 0; subStep <= 2; ++subStep) {
        Setup setup = at(4);
        setup.editingSubStep = subStep;
        const QByteArray name = "4." + QByteArray::number(subStep);
        // Going forward runs 0, 1, 2 and then -1, which closes the entry; going back from 0 gives
        // -1 as well. The step stays 4 throughout.
        const int after = subStep == 2 ? -1 : subStep + 1;
        QTest::newRow(QByteArray(name + ": 次へ").constData()) << setup << Press::Next << Move::EntrySubStep << 4 << after << -1;
        QTest::newRow(QByteArray(name + ": あとで").constData()) << setup << Press::Skip << Move::EntrySubStep << 4 << after << -1;
        QTest::newRow(QByteArray(name + ": back").constData()) << setup << Press::Back << Move::EntrySubStep << 4 << subStep - 1 << -1;
    }

    Setup storyReturn = at(5, plain);
    storyReturn.returnMode = true;
    // The story is the last step, so going forward reports Move::Story and leaves the step at 5,
    // in return mode too.
    QTest::newRow("5: 基本情報へ進む") << at(5, plain) << Press::Next << Move::Story << 5 << -1 << -1;
    QTest::newRow("5: back") << at(5, plain) << Press::Back << Move::Step << 4 << -1 << -1;
    QTest::newRow("5 return: 変更を反映して戻る") << storyReturn << Press::Next << Move::Story << 5 << -1 << -1;
    QTest::newRow("5 return: back") << storyReturn << Press::Back << Move::Step << 4 << -1 << -1;
}

void TestLifestyleFlow::moves()
{
    QFETCH(Setup, setup);
    QFETCH(Press, press);
    QFETCH(Move, move);
    QFETCH(int, expectedStep);
    QFETCH(int, expectedSubStep);
    QFETCH(int, skippedMark);

    LifestyleReflection r = LifestyleSetups::reflection(setup);
    LifestyleFlow flow(r, setup.returnMode);
    // Every step but the story can be put off.
    QCOMPARE(flow.showsSkip(), setup.step != 5);

    // The flag tells forward() that the press was あとで.
    QCOMPARE(press == Press::Back ? flow.back() : flow.forward(press == Press::Skip), move);
    LifestyleSetups::checkMove(r, setup, press != Press::Back, expectedStep, expectedSubStep, skippedMark);
}

void TestLifestyleFlow::suggestionsAnswered_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("companions");
    QTest::addColumn<int>("expectedStep");
    // Taking the suggestions answers questions 1 and 2, so the flow moves from 0 to 3. Declining
    // leaves both blank, and it stops at 1.
    QTest::newRow("taken: both questions passed") << true << u"映画を見たい"_s << u"家族と"_s << 3;
    QTest::newRow("declined: the first question") << false << QString() << QString() << 1;
}

void TestLifestyleFlow::suggestionsAnswered()
{
    QFETCH(bool, accept);
    QFETCH(QString, activity);
    QFETCH(QString, companions);
    QFETCH(int, expectedStep);

    LifestyleReflection r = LifestyleSetups::reflection(at(0, u"家族と映画を見たい"_s));
    LifestyleFlow flow(r, false);
    // forward() only reports that there is something to ask; the step stays 0 until
    // answerSuggestions() completes the move.
    QCOMPARE(flow.forward(false), Move::Suggestions);
    const LifestyleReflection::Suggestions suggestions = r.suggestions();
    QCOMPARE(LifestyleFlow::suggestionLines(suggestions),
             (QStringList{u"楽しみたいこと：映画を見たい"_s, u"誰と：家族と"_s}));

    // Declining is expressed by empty suggestions. There is no separate flag for it.
    flow.answerSuggestions(accept ? suggestions : LifestyleReflection::Suggestions());
    QCOMPARE(r.activity, activity);
    QCOMPARE(r.companions, companions);
    QCOMPARE(r.step, expectedStep);
    QCOMPARE(flow.confirmedLine(), accept ? u"確認した内容：映画を見たい ／ 家族と"_s : QString());
}

void TestLifestyleFlow::texts_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("returnMode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stageLabel");
    QTest::addColumn<QString>("primaryLabel");

    const QString time = u"楽しみな時間を考える"_s;
    QTest::newRow("opening") << 0 << false << false << u"楽しみな暮らし"_s << time << u"次へ"_s;
    // Return mode is on here, yet the button still reads 次へ: only the story step words it
    // differently.
    QTest::newRow("question 3") << 3 << false << true << u"楽しみな暮らし"_s << time << u"次へ"_s;
    QTest::newRow("family list") << 4 << false << false << u"ご家族の好きなこと"_s << u"ご家族の楽しみを持ち寄る"_s
                                 << u"暮らしを振り返る"_s;
    // Editing an entry changes just the button, from 暮らしを振り返る to 次へ, because the entry has further
    // sub-steps.
    QTest::newRow("family entry") << 4 << true << false << u"ご家族の好きなこと"_s << u"ご家族の楽しみを持ち寄る"_s
                                  << u"次へ"_s;
    QTest::newRow("story") << 5 << false << false << u"暮らしを振り返る"_s << u"今の思いを残す"_s << u"基本情報へ進む"_s;
    QTest::newRow("story, revising") << 5 << false << true << u"暮らしを振り返る"_s << u"今の思いを残す"_s
                                     << u"変更を反映して戻る"_s;
}

void TestLifestyleFlow::texts()
{
    QFETCH(int, step);
    QFETCH(bool, editing);
    QFETCH(bool, returnMode);
    Setup setup = at(step);
    setup.editingSubStep = editing ? 0 : -1;
    LifestyleReflection r = LifestyleSetups::reflection(setup);
    const LifestyleFlow flow(r, returnMode);
    // QTEST reads the expected value from the named column itself, so these three need no QFETCH.
    QTEST(flow.title(), "title");
    QTEST(flow.stageLabel(), "stageLabel");
    QTEST(flow.primaryLabel(), "primaryLabel");
}

void TestLifestyleFlow::companionChips_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("after");
    QTest::newRow("first chip") << QString() << u"家族と"_s << u"家族と"_s;
    QTest::newRow("second chip") << u"家族と"_s << u"友人と"_s << u"家族と、友人と"_s;
    QTest::newRow("deselect") << u"家族と、友人と"_s << u"家族と"_s << u"友人と"_s;
    // The text is split at 、 into 祖父母と and two blank parts. The blanks are dropped, the typed part
    // stays and the chip is added at the end.
    QTest::newRow("typed text kept, blanks dropped") << u"祖父母と、 、"_s << u"ペットと"_s << u"祖父母と、ペットと"_s;
    // One of the two 一人で goes, so the chip still counts as selected after the toggle.
    QTest::newRow("only first occurrence removed") << u"一人で、家族と、一人で"_s << u"一人で"_s << u"家族と、一人で"_s;
    // 家族と is only the beginning of 家族と一緒に, not a part of its own, so the chip is added rather than
    // removed.
    QTest::newRow("not a whole part") << u"家族と一緒に"_s << u"家族と"_s << u"家族と一緒に、家族と"_s;
}

void TestLifestyleFlow::companionChips()
{
    QFETCH(QString, before);
    QFETCH(QString, chip);
    QFETCH(QString, after);
    LifestyleReflection r = LifestyleSetups::reflection(at(2));
    r.companions = before;
    // Marks the answer as taken from the opening, so that the check below can show that a toggle
    // clears the mark.
    r.fromOpening.insert(u"companions"_s);
    LifestyleFlow flow(r, false);

    flow.toggleCompanion(chip);
    QCOMPARE(r.companions, after);
    QVERIFY(!r.fromOpening.contains(u"companions"_s));
    // Worked out from the expected text, since a toggle does not always deselect: with 家族と、一人で
    // left, 一人で is still selected.
    QCOMPARE(flow.isCompanionSelected(chip), after.split(u"、"_s).contains(chip));
}

// The flow has no widgets, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestLifestyleFlow)
#include "tst_lifestyle_flow.moc"
