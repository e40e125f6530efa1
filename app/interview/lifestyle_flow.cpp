/*
 * Moves the user through the lifestyle questions by reading and editing the record's reflection in
 * place. The position, the answers, the family entries and the marks for skipped or taken-over
 * answers all live in that reflection; the flow itself adds only whether it was opened to return
 * to its caller. forward() and back() change the position and return a Move that tells the caller
 * what happened. When forward() returns Move::Suggestions the step has not changed, and
 * answerSuggestions() must follow to leave the opening question. The texts are computed from the
 * current state on each call, so they have to be read again after an edit or a move.
 */
#include "lifestyle_flow.h"

#include "utils/text_util.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Used both to split and to join the companions text, so the chips and the stored string stay
// convertible into each other.
constexpr QChar kCompanionSeparator = u'、';

// A plain substring test, so "映画館" counts too. The companions and values answers are not looked
// at.
bool mentionsMovie(const LifestyleReflection &r)
{
    const QString movie = u"映画"_s;
    return r.opening.contains(movie) || r.activity.contains(movie);
}

} // namespace

const QStringList &LifestyleFlow::companionChoices()
{
    static const QStringList choices = {u"一人で"_s, u"夫婦・パートナーと"_s, u"家族と"_s, u"友人と"_s,
                                        u"ペットと"_s};
    return choices;
}

const QStringList &LifestyleFlow::personChoices()
{
    static const QStringList choices = {u"ご本人"_s, u"配偶者・パートナー"_s, u"お子さん"_s, u"その他"_s};
    return choices;
}

// The empty key for other steps is relied on: useOpeningForAnswer() takes it to mean that the step
// has no answer.
QString LifestyleFlow::answerKeyForStep(int step)
{
    switch (step) {
    case 1:
        return LifestyleReflection::kActivity.toString();
    case 2:
        return LifestyleReflection::kCompanions.toString();
    case 3:
        return LifestyleReflection::kValues.toString();
    default:
        return QString();
    }
}

LifestyleFlow::LifestyleFlow(LifestyleReflection &reflection, bool returnToCaller)
    : m_reflection(reflection)
    , m_returnToCaller(returnToCaller)
{
}

// The result points into the hobbies list, so it must not be kept across adding, removing or
// restoring an entry. An id that matches no entry gives nullptr, and the flow then behaves as if
// the list were shown.
const LifestyleHobby *LifestyleFlow::editedHobby() const
{
    const LifestyleReflection &r = m_reflection;
    if (r.editingHobbyId.isEmpty())
        return nullptr;
    const auto it = std::find_if(r.hobbies.cbegin(), r.hobbies.cend(),
                                 [&r](const LifestyleHobby &entry) { return entry.id == r.editingHobbyId; });
    return it == r.hobbies.cend() ? nullptr : &*it;
}

LifestyleHobby *LifestyleFlow::_editedHobby()
{
    return const_cast<LifestyleHobby *>(std::as_const(*this).editedHobby());
}

// ---- texts ----------------------------------------------------------------

QString LifestyleFlow::title() const
{
    switch (step()) {
    case kFamilyStep:
        return u"ご家族の好きなこと"_s;
    case kStoryStep:
        return u"暮らしを振り返る"_s;
    default:
        return u"楽しみな暮らし"_s;
    }
}

QString LifestyleFlow::stageLabel() const
{
    switch (step()) {
    case kFamilyStep:
        return u"ご家族の楽しみを持ち寄る"_s;
    case kStoryStep:
        return u"今の思いを残す"_s;
    default:
        return u"楽しみな時間を考える"_s;
    }
}

QString LifestyleFlow::primaryLabel() const
{
    if (step() == kStoryStep)
        return m_returnToCaller ? u"変更を反映して戻る"_s : u"基本情報へ進む"_s;
    // Without an edited entry the button leaves the family list for the story. During an edit it
    // reads "次へ" on all three sub-steps, even the last, which leads back to the list.
    if (step() == kFamilyStep && !editedHobby())
        return u"暮らしを振り返る"_s;
    return u"次へ"_s;
}

bool LifestyleFlow::showsSkip() const
{
    return step() != kStoryStep;
}

QString LifestyleFlow::questionForStep(int step) const
{
    switch (step) {
    case 1:
        return u"その時間には、どんなことをして過ごしたいですか？"_s;
    case 2:
        return u"その時間は、誰と過ごしたいですか？"_s;
    case 3:
        return mentionsMovie(m_reflection) ? u"映画を楽しむ時間で、どんなことを大切にしたいですか？"_s
                                           : u"その時間で、どんなことを大切にしたいですか？"_s;
    default:
        return QString();
    }
}

// Uses the same test as the question of step 3, so question and examples switch to the film
// wording together.
QString LifestyleFlow::valuesExamples() const
{
    return mentionsMovie(m_reflection) ? u"映像や音の迫力／一緒にくつろぐ時間／周囲を気にせず楽しむこと"_s
                                       : u"ゆっくり落ち着くこと／一緒に笑うこと／好きなことに集中すること"_s;
}

QString LifestyleFlow::confirmedLine() const
{
    const LifestyleReflection &r = m_reflection;
    if (r.fromOpening.isEmpty())
        return QString();
    QStringList answers;
    // Shows the current text of each answer marked as taken over, so an answer loses its place
    // here once setAnswer() or toggleCompanion() drops its mark.
    for (const QString &key : r.fromOpening)
        answers.append(r.answer(key));
    return u"確認した内容："_s + answers.join(u" ／ "_s);
}

bool LifestyleFlow::isCompanionSelected(QStringView chip) const
{
    const QStringList parts = m_reflection.companions.split(kCompanionSeparator);
    // Whole parts are compared: "家族と、友人と" selects both chips, but the typed text "家族と旅行" does not
    // select "家族と".
    return std::any_of(parts.cbegin(), parts.cend(), [chip](const QString &part) { return part == chip; });
}

QString LifestyleFlow::hobbyQuestion() const
{
    const LifestyleHobby *entry = editedHobby();
    return entry ? entry->label() + u"の趣味や、好きなことを教えてください。"_s : QString();
}

QString LifestyleFlow::enjoymentQuestion() const
{
    const LifestyleHobby *entry = editedHobby();
    return entry ? entry->label() + u"は、新しい住まいでどんなふうに楽しめたらうれしいですか？"_s : QString();
}

QStringList LifestyleFlow::suggestionLines(const LifestyleReflection::Suggestions &suggestions)
{
    QStringList lines;
    for (const auto &[key, text] : suggestions) {
        // Any key other than the activity is labelled as the companions.
        const QString label = key == LifestyleReflection::kActivity ? u"楽しみたいこと"_s : u"誰と"_s;
        lines.append(label + u"："_s + text);
    }
    return lines;
}

// ---- steps -----------------------------------------------------------------

void LifestyleFlow::start()
{
    m_reflection.started = true;
    // Only the position is reset; the answers given earlier stay for the revision.
    if (m_returnToCaller)
        m_reflection.step = kOpeningStep;
    // A record stored at the story step gets here without passing through go(), so the story has
    // to be ensured here as well.
    if (m_reflection.step == kStoryStep)
        m_reflection.ensureStory();
}

void LifestyleFlow::go(int step)
{
    m_reflection.step = step;
    if (step == kStoryStep)
        m_reflection.ensureStory();
}

LifestyleFlow::Move LifestyleFlow::forward(bool skip)
{
    LifestyleReflection &r = m_reflection;
    // Sub-steps of an edited entry come before the page's own steps. `skip` has no effect on them,
    // nor on the family and story steps below.
    if (r.step == kFamilyStep && _editedHobby()) {
        // Sub-steps run 0, 1, 2; the next press closes the entry and shows the list again.
        if (r.hobbyStep >= kLastHobbyStep) {
            r.editingHobbyId.clear();
            r.hobbyStep = 0;
        } else {
            ++r.hobbyStep;
        }
        return Move::EntrySubStep;
    }
    if (r.step == kStoryStep)
        return Move::Story;
    if (r.step == kFamilyStep) {
        go(kStoryStep);
        return Move::Step;
    }

    const int from = r.step;
    const QString mark = QString::number(from);
    // The mark is the step number as text, "2" for step 2. Moving on normally removes an earlier
    // mark, so a question skipped once and answered later no longer counts as skipped.
    if (skip)
        r.skipped.insert(mark);
    else
        r.skipped.remove(mark);
    // Returns before go(), so the step stays at the opening until answerSuggestions() is called.
    // Skipping or a blank opening never leads to the suggestions.
    if (from == kOpeningStep && !skip && !TextUtil::isBlank(r.opening) && !r.suggestions().empty())
        return Move::Suggestions;
    go(_stepAfterQuestion(from));
    return Move::Step;
}

LifestyleFlow::Move LifestyleFlow::back()
{
    LifestyleReflection &r = m_reflection;
    if (r.step == kFamilyStep && _editedHobby()) {
        // Going back from the first sub-step closes the entry and keeps it in the list with what
        // was typed.
        if (r.hobbyStep <= 0)
            r.editingHobbyId.clear();
        else
            --r.hobbyStep;
        return Move::EntrySubStep;
    }
    if (r.step == kOpeningStep)
        return Move::LeavePage;
    // Goes back exactly one step, without passing over answered questions as forward() does. From
    // the family list this is step 3, even if the user came straight from the opening.
    go(r.step - 1);
    return Move::Step;
}

void LifestyleFlow::answerSuggestions(const LifestyleReflection::Suggestions &accepted)
{
    if (!accepted.empty())
        m_reflection.acceptSuggestions(accepted);
    // Runs after the suggestions are stored, so the questions they have just answered are passed.
    // It runs for declined suggestions too, otherwise the page would stay on the opening.
    go(_stepAfterQuestion(kOpeningStep));
}

// Works out the step after a question without moving. With the activity and companions filled,
// leaving the opening leads to 3; with all three filled it leads to 4. From steps 1 to 3 it is
// simply the next number, answered or not.
int LifestyleFlow::_stepAfterQuestion(int fromStep) const
{
    const LifestyleReflection &r = m_reflection;
    int target = fromStep + 1;
    if (fromStep == kOpeningStep) {
        // With 4 as the target the loop below does not run, since it stops after step 3.
        if (TextUtil::isBlank(r.opening))
            target = kFamilyStep;
        // Questions already answered (by hand or from the opening) are passed.
        while (target <= kLastQuestionStep && !TextUtil::isBlank(r.answer(answerKeyForStep(target))))
            ++target;
    }
    return target;
}

// ---- answers ---------------------------------------------------------------

bool LifestyleFlow::setOpening(const QString &text)
{
    if (text == m_reflection.opening)
        return false;
    m_reflection.setOpening(text);
    return true;
}

bool LifestyleFlow::setAnswer(const QString &key, const QString &text)
{
    LifestyleReflection &r = m_reflection;
    // Accepts only the three question keys; anything else leaves the reflection untouched.
    if (answerKeyForStep(1) != key && answerKeyForStep(2) != key && answerKeyForStep(3) != key)
        return false;
    // An unchanged text returns before the mark is removed, so a report without a real edit does
    // not turn a taken-over answer into a typed one.
    if (r.answer(key) == text)
        return false;
    r.setAnswer(key, text);
    // Edited by hand, the answer is the user's own from now on.
    r.fromOpening.remove(key);
    return true;
}

bool LifestyleFlow::useOpeningForAnswer()
{
    const QString key = answerKeyForStep(step());
    if (key.isEmpty())
        return false;
    m_reflection.setAnswer(key, m_reflection.opening);
    // The mark is what makes confirmedLine() list this answer. The step does not change here;
    // moving on is a separate call to forward().
    m_reflection.fromOpening.insert(key);
    return true;
}

// Rebuilds the companions text from its parts: with "一人で、友人と", pressing "友人と" leaves "一人で", and
// pressing it again appends it at the end. Parts that are not chips are kept.
void LifestyleFlow::toggleCompanion(const QString &chip)
{
    LifestyleReflection &r = m_reflection;
    // Decided before the text is taken apart, from the state the user saw when pressing.
    const bool select = !isCompanionSelected(chip);
    QStringList parts;
    const QStringList current = r.companions.split(kCompanionSeparator);
    for (const QString &part : current) {
        // Splitting an empty text yields one empty part; without this test the first chip would be
        // stored with a separator in front.
        if (!TextUtil::isBlank(part))
            parts.append(part);
    }
    if (select)
        parts.append(chip);
    else
        parts.removeOne(chip);
    r.companions = parts.join(kCompanionSeparator);
    // A press makes the answer the user's own, as typing does in setAnswer().
    r.fromOpening.remove(LifestyleReflection::kCompanions.toString());
}

// ---- family entries --------------------------------------------------------

void LifestyleFlow::addHobby(const QString &id)
{
    LifestyleReflection &r = m_reflection;
    LifestyleHobby entry;
    entry.id = id;
    // The first entry gets no nickname. With one entry present the next is named "家族2", because
    // the size is read before the append.
    if (!r.hobbies.isEmpty())
        entry.nickname = u"家族"_s + QString::number(r.hobbies.size() + 1);
    r.hobbies.append(entry);
    // Selecting the entry by id and starting at sub-step 0 is what puts the family step into
    // editing.
    r.editingHobbyId = entry.id;
    r.hobbyStep = 0;
}

bool LifestyleFlow::editHobby(const QString &id)
{
    LifestyleReflection &r = m_reflection;
    const bool exists = std::any_of(r.hobbies.cbegin(), r.hobbies.cend(),
                                    [&id](const LifestyleHobby &entry) { return entry.id == id; });
    // The check keeps the id of an unknown entry from being stored; an edit already in progress
    // then continues unchanged.
    if (!exists)
        return false;
    r.editingHobbyId = id;
    r.hobbyStep = 0;
    return true;
}

std::optional<LifestyleFlow::RemovedHobby> LifestyleFlow::removeHobby(const QString &id)
{
    LifestyleReflection &r = m_reflection;
    const auto it = std::find_if(r.hobbies.cbegin(), r.hobbies.cend(),
                                 [&id](const LifestyleHobby &entry) { return entry.id == id; });
    if (it == r.hobbies.cend())
        return std::nullopt;
    const qsizetype position = std::distance(r.hobbies.cbegin(), it);
    // Entry and position are kept together so that restoreHobby() can undo the removal.
    RemovedHobby removed{r.hobbies.takeAt(position), position};
    // Removing the entry being edited returns the family step to the list; removing another one
    // leaves the edit open.
    if (r.editingHobbyId == id)
        r.editingHobbyId.clear();
    return removed;
}

bool LifestyleFlow::restoreHobby(const RemovedHobby &removed)
{
    LifestyleReflection &r = m_reflection;
    const bool present = std::any_of(r.hobbies.cbegin(), r.hobbies.cend(),
                                     [&removed](const LifestyleHobby &entry) { return entry.id == removed.entry.id; });
    if (present)
        return false;
    // The list may have shrunk since the removal: an entry taken from position 2 goes to the end,
    // position 1, if only one entry is left. The restored entry is not reopened for editing.
    r.hobbies.insert(std::min(removed.position, r.hobbies.size()), removed.entry);
    return true;
}

// The family step shows the list only while no entry is being edited; the story step shows it
// regardless.
bool LifestyleFlow::showsEntries() const
{
    return (step() == kFamilyStep && !editedHobby()) || step() == kStoryStep;
}

namespace {

// Writes only a differing value and tells whether it did, which gives the setters below their
// result.
template<typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

bool LifestyleFlow::setHobbyPerson(const QString &person)
{
    LifestyleHobby *entry = _editedHobby();
    if (!entry)
        return false;
    // A chip press is an answer even when it names the same person again.
    entry->person = person;
    return true;
}

bool LifestyleFlow::setHobbyNickname(const QString &text)
{
    LifestyleHobby *entry = _editedHobby();
    // False covers two cases, no entry being edited and a text that is already there.
    return entry && assign(entry->nickname, text);
}

bool LifestyleFlow::setHobbyByFamily(bool byFamily)
{
    LifestyleHobby *entry = _editedHobby();
    return entry && assign(entry->byFamily, byFamily);
}

bool LifestyleFlow::setHobbyText(const QString &text)
{
    LifestyleHobby *entry = _editedHobby();
    return entry && assign(entry->hobby, text);
}

bool LifestyleFlow::setHobbyEnjoyment(const QString &text)
{
    LifestyleHobby *entry = _editedHobby();
    return entry && assign(entry->enjoyment, text);
}

bool LifestyleFlow::useOpeningForHobby()
{
    LifestyleHobby *entry = _editedHobby();
    if (!entry)
        return false;
    // Copies the opening as it is now; later changes to the opening do not reach the entry. Unlike
    // setHobbyText(), this reports true even if the text was the same.
    entry->hobby = m_reflection.opening;
    return true;
}
