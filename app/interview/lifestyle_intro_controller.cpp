#include "lifestyle_intro_controller.h"

#include "lifestyle_intro_host.h"
#include "models/hearing_form_data.h"
#include "models/interview_changes.h"
#include "services/lifestyle_draft_store.h"
#include "utils/text_util.h"
#include "utils/uuid_generator.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOpeningStep = 0;
constexpr int kLastQuestionStep = 3;
constexpr int kFamilyStep = 4;
constexpr int kStoryStep = 5;
constexpr int kLastHobbyStep = 2;

const QString &companionSeparator()
{
    static const QString separator = u"、"_s;
    return separator;
}

} // namespace

const QStringList &LifestyleIntroController::companionChoices()
{
    static const QStringList choices = {u"一人で"_s, u"夫婦・パートナーと"_s, u"家族と"_s, u"友人と"_s,
                                        u"ペットと"_s};
    return choices;
}

const QStringList &LifestyleIntroController::personChoices()
{
    static const QStringList choices = {u"ご本人"_s, u"配偶者・パートナー"_s, u"お子さん"_s, u"その他"_s};
    return choices;
}

LifestyleIntroController::LifestyleIntroController(HearingFormData &record, bool returnToCaller,
                                                   QString callerStage, LifestyleIntroHost &host,
                                                   QObject *parent)
    : QObject(parent)
    , m_record(record)
    , m_host(host)
    , m_returnToCaller(returnToCaller)
    , m_callerStage(std::move(callerStage))
    , m_status(kStatusInitial.toString())
{
}

LifestyleIntroController::~LifestyleIntroController() = default;

template <typename... Args>
std::function<void(Args...)>
LifestyleIntroController::_whileMounted(std::type_identity_t<std::function<void(Args...)>> continuation)
{
    return [guard = QPointer<LifestyleIntroController>(this),
            continuation = std::move(continuation)](Args... args) {
        if (guard && guard->isMounted())
            continuation(std::forward<Args>(args)...);
    };
}

const LifestyleReflection &LifestyleIntroController::reflection() const
{
    return m_record.lifestyleReflection;
}

LifestyleReflection &LifestyleIntroController::_reflection()
{
    return m_record.lifestyleReflection;
}

int LifestyleIntroController::step() const
{
    return reflection().step;
}

int LifestyleIntroController::hobbyStep() const
{
    return reflection().hobbyStep;
}

const LifestyleHobby *LifestyleIntroController::editedHobby() const
{
    const LifestyleReflection &r = reflection();
    if (r.editingHobbyId.isEmpty())
        return nullptr;
    const auto it = std::find_if(r.hobbies.cbegin(), r.hobbies.cend(),
                                 [&r](const LifestyleHobby &entry) { return entry.id == r.editingHobbyId; });
    return it == r.hobbies.cend() ? nullptr : &*it;
}

LifestyleHobby *LifestyleIntroController::_editedHobby()
{
    return const_cast<LifestyleHobby *>(std::as_const(*this).editedHobby());
}

// ---- texts ----------------------------------------------------------------

QString LifestyleIntroController::title() const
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

QString LifestyleIntroController::stageLabel() const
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

QString LifestyleIntroController::primaryLabel() const
{
    if (step() == kStoryStep)
        return m_returnToCaller ? u"変更を反映して戻る"_s : u"基本情報へ進む"_s;
    if (step() == kFamilyStep && !editedHobby())
        return u"暮らしを振り返る"_s;
    return u"次へ"_s;
}

bool LifestyleIntroController::showsSkip() const
{
    return step() != kStoryStep;
}

QString LifestyleIntroController::answerKeyForStep(int step)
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

namespace {

bool mentionsMovie(const LifestyleReflection &r)
{
    const QString movie = u"映画"_s;
    return r.opening.contains(movie) || r.activity.contains(movie);
}

} // namespace

QString LifestyleIntroController::questionForStep(int step) const
{
    switch (step) {
    case 1:
        return u"その時間には、どんなことをして過ごしたいですか？"_s;
    case 2:
        return u"その時間は、誰と過ごしたいですか？"_s;
    case 3:
        return mentionsMovie(reflection()) ? u"映画を楽しむ時間で、どんなことを大切にしたいですか？"_s
                                           : u"その時間で、どんなことを大切にしたいですか？"_s;
    default:
        return QString();
    }
}

QString LifestyleIntroController::valuesExamples() const
{
    return mentionsMovie(reflection()) ? u"映像や音の迫力／一緒にくつろぐ時間／周囲を気にせず楽しむこと"_s
                                       : u"ゆっくり落ち着くこと／一緒に笑うこと／好きなことに集中すること"_s;
}

QString LifestyleIntroController::confirmedLine() const
{
    const LifestyleReflection &r = reflection();
    if (r.fromOpening.isEmpty())
        return QString();
    QStringList answers;
    for (const QString &key : r.fromOpening)
        answers.append(r.answer(key));
    return u"確認した内容："_s + answers.join(u" ／ "_s);
}

QString LifestyleIntroController::answerFieldKey(int step) const
{
    const int revision = step == 2 ? m_chipRevision : 0;
    return u"lifestyle-"_s + answerKeyForStep(step) + u'-' + QString::number(revision);
}

bool LifestyleIntroController::isCompanionSelected(QStringView chip) const
{
    const QStringList parts = reflection().companions.split(companionSeparator());
    return std::any_of(parts.cbegin(), parts.cend(), [chip](const QString &part) { return part == chip; });
}

QString LifestyleIntroController::hobbyQuestion() const
{
    const LifestyleHobby *entry = editedHobby();
    return entry ? entry->label() + u"の趣味や、好きなことを教えてください。"_s : QString();
}

QString LifestyleIntroController::enjoymentQuestion() const
{
    const LifestyleHobby *entry = editedHobby();
    return entry ? entry->label() + u"は、新しい住まいでどんなふうに楽しめたらうれしいですか？"_s : QString();
}

// ---- start-up and leaving ----------------------------------------------------

void LifestyleIntroController::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;

    if (reflection().started || m_returnToCaller) {
        _prepareDone();
        return;
    }

    using LoadResult = StoreResult<std::optional<LifestyleDraft>>;
    LifestyleDraftStore::load(this, _whileMounted<LoadResult>([this](LoadResult result) {
        if (!result.isOk()) {
            // The stored draft stays as it is: nothing is saved from here on.
            _setStatus(kStatusLoadFailed.toString());
            return;
        }
        const std::optional<LifestyleDraft> &draft = result.value();
        if (draft && draft->record().lifestyleReflection.sessionId != reflection().sessionId) {
            m_host.confirmReplaceDraft(_whileMounted<bool>([this](bool replace) {
                if (replace)
                    _prepareDone();
                else
                    _close(std::nullopt);
            }));
            return;
        }
        _prepareDone();
    }));
}

void LifestyleIntroController::_prepareDone()
{
    LifestyleReflection &r = _reflection();
    r.started = true;
    if (m_returnToCaller)
        r.step = kOpeningStep; // a revision always begins at the opening question
    if (r.step == kStoryStep)
        r.ensureStory();
    _setReady(true);
}

void LifestyleIntroController::detach()
{
    m_mounted = false;
}

bool LifestyleIntroController::isMounted() const
{
    return m_mounted && m_host.isPageMounted();
}

bool LifestyleIntroController::requestClose()
{
    if (!m_ready || m_leavingAllowed || !isMounted())
        return true;
    leave();
    return false;
}

void LifestyleIntroController::returnWithoutSaving()
{
    _close(std::nullopt);
}

void LifestyleIntroController::leave(bool home, bool saved)
{
    // Nothing may be saved before the start-up check has settled which
    // interview owns the stored draft.
    if (!m_ready || !isMounted())
        return;
    if (m_busy && !saved)
        return;

    auto close = [this, home] {
        m_leavingAllowed = true;
        // Let the current event finish before the page goes away.
        QTimer::singleShot(0, this, [this, home] {
            if (!isMounted())
                return;
            if (home)
                _closeToFirstPage();
            else
                _close(true);
        });
    };
    if (saved) {
        close();
        return;
    }
    _save(std::nullopt, [close](bool ok) {
        if (ok)
            close();
    });
}

void LifestyleIntroController::_close(std::optional<bool> result)
{
    if (!isMounted())
        return;
    m_mounted = false;
    m_host.closePage(result);
}

void LifestyleIntroController::_closeToFirstPage()
{
    if (!isMounted())
        return;
    m_mounted = false;
    m_host.closeToFirstPage();
}

// ---- saving ----------------------------------------------------------------

void LifestyleIntroController::_save(const std::optional<QString> &stage, std::function<void(bool)> done)
{
    const QString recorded = stage ? *stage : m_returnToCaller ? m_callerStage : kLifestyleStage.toString();
    LifestyleDraftStore::save(m_record, recorded, this, _whileMounted<bool>([this, done = std::move(done)](bool ok) {
        if (ok)
            InterviewChanges::markStored(m_record);
        _setStatus(ok ? kStatusSaved.toString() : kStatusSaveFailed.toString());
        if (done)
            done(ok);
    }));
}

void LifestyleIntroController::_changed()
{
    _setStatus(kStatusSaving.toString());
    _save();
}

void LifestyleIntroController::_go(int step)
{
    LifestyleReflection &r = _reflection();
    r.step = step;
    if (step == kStoryStep)
        r.ensureStory();
    Q_EMIT stepChanged(step);
    _save();
}

// ---- forward and back --------------------------------------------------------

void LifestyleIntroController::next(bool skip)
{
    if (!m_ready || !isMounted() || m_busy)
        return;
    _setBusy(true);

    LifestyleReflection &r = _reflection();
    if (r.step == kFamilyStep && _editedHobby()) {
        if (r.hobbyStep >= kLastHobbyStep) {
            r.editingHobbyId.clear();
            r.hobbyStep = 0;
        } else {
            ++r.hobbyStep;
        }
        Q_EMIT contentChanged();
        _save();
        _endNext();
        return;
    }
    if (r.step == kStoryStep) {
        _finishStory();
        return;
    }
    if (r.step == kFamilyStep) {
        r.ensureStory();
        _go(kStoryStep);
        _endNext();
        return;
    }
    _nextFromQuestion(skip);
}

void LifestyleIntroController::_nextFromQuestion(bool skip)
{
    LifestyleReflection &r = _reflection();
    const int from = r.step;
    const QString mark = QString::number(from);
    if (skip)
        r.skipped.insert(mark);
    else
        r.skipped.remove(mark);

    if (from == kOpeningStep && !skip && !TextUtil::isBlank(r.opening)) {
        const LifestyleReflection::Suggestions suggestions = r.suggestions();
        if (!suggestions.empty()) {
            QStringList lines;
            for (const auto &[key, text] : suggestions) {
                const QString label = key == LifestyleReflection::kActivity ? u"楽しみたいこと"_s : u"誰と"_s;
                lines.append(label + u"："_s + text);
            }
            m_host.confirmSuggestions(lines, _whileMounted<bool>([this, suggestions](bool accept) {
                if (accept)
                    _reflection().acceptSuggestions(suggestions);
                _finishQuestion(kOpeningStep);
            }));
            return;
        }
    }
    _finishQuestion(from);
}

void LifestyleIntroController::_finishQuestion(int fromStep)
{
    const LifestyleReflection &r = reflection();
    int target = fromStep + 1;
    if (fromStep == kOpeningStep) {
        if (TextUtil::isBlank(r.opening))
            target = kFamilyStep;
        // Questions already answered (by hand or from the opening) are passed.
        while (target <= kLastQuestionStep && !TextUtil::isBlank(r.answer(answerKeyForStep(target))))
            ++target;
    }
    _go(target);
    _endNext();
}

void LifestyleIntroController::_finishStory()
{
    const QString stage = m_returnToCaller ? m_callerStage : kBasicInfoStage.toString();
    _save(stage, [this](bool ok) {
        if (!ok) {
            _endNext();
            return;
        }
        if (m_returnToCaller) {
            leave(false, true);
            return;
        }
        // Busy stays set while basic information is open above this page.
        m_host.openBasicInfo(_whileMounted<>([this] { _endNext(); }));
    });
}

void LifestyleIntroController::_endNext()
{
    if (isMounted())
        _setBusy(false);
}

void LifestyleIntroController::back()
{
    if (!m_ready) {
        returnWithoutSaving();
        return;
    }
    if (!isMounted())
        return;

    LifestyleReflection &r = _reflection();
    if (r.step == kFamilyStep && _editedHobby()) {
        if (r.hobbyStep <= 0)
            r.editingHobbyId.clear();
        else
            --r.hobbyStep;
        Q_EMIT contentChanged();
        _save();
        return;
    }
    if (r.step == kOpeningStep) {
        leave();
        return;
    }
    _go(r.step - 1);
}

// ---- answers ---------------------------------------------------------------

void LifestyleIntroController::setOpening(const QString &text)
{
    // Input-method composition reports changes that leave the text as it
    // was; they are not edits.
    if (text == reflection().opening)
        return;
    _reflection().setOpening(text);
    Q_EMIT answersChanged();
    _changed();
}

void LifestyleIntroController::setAnswer(const QString &key, const QString &text)
{
    LifestyleReflection &r = _reflection();
    if (answerKeyForStep(1) != key && answerKeyForStep(2) != key && answerKeyForStep(3) != key)
        return;
    if (r.answer(key) == text)
        return;
    r.setAnswer(key, text);
    // Edited by hand, the answer is the user's own from now on.
    r.fromOpening.remove(key);
    Q_EMIT answersChanged();
    _changed();
}

void LifestyleIntroController::useOpeningForAnswer()
{
    const QString key = answerKeyForStep(step());
    if (key.isEmpty() || m_busy)
        return;
    LifestyleReflection &r = _reflection();
    r.setAnswer(key, r.opening);
    r.fromOpening.insert(key);
    next();
}

void LifestyleIntroController::toggleCompanion(const QString &chip)
{
    LifestyleReflection &r = _reflection();
    const bool select = !isCompanionSelected(chip);
    QStringList parts;
    const QStringList current = r.companions.split(companionSeparator());
    for (const QString &part : current) {
        if (!TextUtil::isBlank(part))
            parts.append(part);
    }
    if (select)
        parts.append(chip);
    else
        parts.removeOne(chip);
    r.companions = parts.join(companionSeparator());
    r.fromOpening.remove(LifestyleReflection::kCompanions.toString());
    // A new revision gives the companions field a new key: it is rebuilt
    // showing the changed text.
    ++m_chipRevision;
    Q_EMIT contentChanged();
    _changed();
}

// ---- family entries --------------------------------------------------------

void LifestyleIntroController::addHobby()
{
    LifestyleReflection &r = _reflection();
    LifestyleHobby entry;
    entry.id = UuidGenerator::v4();
    if (!r.hobbies.isEmpty())
        entry.nickname = u"家族"_s + QString::number(r.hobbies.size() + 1);
    r.hobbies.append(entry);
    r.editingHobbyId = entry.id;
    r.hobbyStep = 0;
    Q_EMIT contentChanged();
    _save();
}

void LifestyleIntroController::editHobby(const QString &id)
{
    LifestyleReflection &r = _reflection();
    const bool exists = std::any_of(r.hobbies.cbegin(), r.hobbies.cend(),
                                    [&id](const LifestyleHobby &entry) { return entry.id == id; });
    if (!exists)
        return;
    r.editingHobbyId = id;
    r.hobbyStep = 0;
    Q_EMIT contentChanged();
    _save();
}

void LifestyleIntroController::removeHobby(const QString &id)
{
    LifestyleReflection &r = _reflection();
    const auto it = std::find_if(r.hobbies.cbegin(), r.hobbies.cend(),
                                 [&id](const LifestyleHobby &entry) { return entry.id == id; });
    if (it == r.hobbies.cend())
        return;
    const qsizetype position = std::distance(r.hobbies.cbegin(), it);
    const LifestyleHobby removed = r.hobbies.takeAt(position);
    if (r.editingHobbyId == id)
        r.editingHobbyId.clear();
    Q_EMIT contentChanged();
    _changed();

    m_host.showHobbyRemoved(_whileMounted<>([this, removed, position] {
        LifestyleReflection &current = _reflection();
        const bool present = std::any_of(current.hobbies.cbegin(), current.hobbies.cend(),
                                         [&removed](const LifestyleHobby &entry) { return entry.id == removed.id; });
        if (present)
            return; // undone already
        current.hobbies.insert(std::min(position, current.hobbies.size()), removed);
        // Only the family list and the story show the entries; any other step
        // keeps its fields as they are.
        if ((current.step == kFamilyStep && !editedHobby()) || current.step == kStoryStep)
            Q_EMIT contentChanged();
        _changed();
    }));
}

void LifestyleIntroController::setHobbyPerson(const QString &person)
{
    LifestyleHobby *entry = _editedHobby();
    if (!entry)
        return;
    entry->person = person;
    Q_EMIT answersChanged();
    _changed();
}

void LifestyleIntroController::setHobbyNickname(const QString &text)
{
    LifestyleHobby *entry = _editedHobby();
    if (!entry || entry->nickname == text)
        return;
    entry->nickname = text;
    Q_EMIT answersChanged();
    _changed();
}

void LifestyleIntroController::setHobbyByFamily(bool byFamily)
{
    LifestyleHobby *entry = _editedHobby();
    if (!entry || entry->byFamily == byFamily)
        return;
    entry->byFamily = byFamily;
    Q_EMIT answersChanged();
    _changed();
}

void LifestyleIntroController::setHobbyText(const QString &text)
{
    LifestyleHobby *entry = _editedHobby();
    if (!entry || entry->hobby == text)
        return;
    entry->hobby = text;
    Q_EMIT answersChanged();
    _changed();
}

void LifestyleIntroController::setHobbyEnjoyment(const QString &text)
{
    LifestyleHobby *entry = _editedHobby();
    if (!entry || entry->enjoyment == text)
        return;
    entry->enjoyment = text;
    Q_EMIT answersChanged();
    _changed();
}

void LifestyleIntroController::useOpeningForHobby()
{
    LifestyleHobby *entry = _editedHobby();
    if (!entry || m_busy)
        return;
    entry->hobby = reflection().opening;
    next();
}

// ---- story -----------------------------------------------------------------

void LifestyleIntroController::keepStory()
{
    _reflection().keepStory();
    Q_EMIT contentChanged();
    _changed();
}

void LifestyleIntroController::editStory()
{
    using Answer = std::optional<QString>;
    m_host.askStoryText(reflection().story(), _whileMounted<Answer>([this](Answer text) {
        if (!text)
            return;
        // An empty text is a decision too: the user's story is empty.
        _reflection().editStory(*text);
        Q_EMIT contentChanged();
        _changed();
    }));
}

void LifestyleIntroController::regenerate()
{
    if (!reflection().hasEditedStory) {
        _regenerateNow();
        return;
    }
    m_host.confirmRegenerate(_whileMounted<bool>([this](bool replace) {
        if (replace)
            _regenerateNow();
    }));
}

void LifestyleIntroController::_regenerateNow()
{
    _reflection().regenerateStory();
    Q_EMIT contentChanged();
    _changed();
}

void LifestyleIntroController::reviewAnswers()
{
    _go(kOpeningStep);
}

// ---- state -----------------------------------------------------------------

void LifestyleIntroController::_setReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    Q_EMIT readyChanged(ready);
}

void LifestyleIntroController::_setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

void LifestyleIntroController::_setStatus(const QString &text)
{
    if (m_status == text)
        return;
    m_status = text;
    Q_EMIT statusTextChanged(text);
}
