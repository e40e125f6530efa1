/*
 * Moves the plan overview answers between the shared interview record and an editable form, and
 * picks the page that follows. fromRecord reads the record without changing it, cleaning up older
 * answers on the way. Edits then return by two routes: writePick copies one dropdown value, while
 * writeTo overwrites all the page's fields. adoptPlanType changes the record itself and has to run
 * before other reads. The choice lists also decide which stored answers count as known, so their
 * wording is part of the stored data.
 */
#include "plan_overview_form.h"

#include "models/hearing_form_data.h"
#include "utils/text_util.h"

using namespace Qt::StringLiterals;

const QStringList &PlanOverviewForm::planTypes()
{
    static const QStringList types{u"新築"_s, u"建替え"_s, u"リフォーム"_s, u"その他"_s};
    return types;
}

const ChoiceList &PlanOverviewForm::floorChoices()
{
    static const ChoiceList choices{
        {u""_s, u"選択してください"_s},
        {u"平屋"_s, u"平屋"_s},
        {u"半平屋（1階中心＋一部2階）"_s, u"半平屋（1階中心＋一部2階）"_s},
        {u"2階建て"_s, u"2階建て"_s},
        {u"3階建て"_s, u"3階建て"_s},
        {u"特に決めていない・提案してほしい"_s, u"特に決めていない・提案してほしい"_s},
    };
    return choices;
}

const ChoiceList &PlanOverviewForm::areaChoices()
{
    // Rewording an entry here makes records holding the old text load with an empty area, because
    // fromRecord keeps only values found in this list.
    static const ChoiceList choices = [] {
        ChoiceList list{{u""_s, u"選択してください"_s}};
        list += Choices::plain({u"未定"_s, u"～25坪程度"_s, u"25～30坪程度"_s, u"30～35坪程度"_s, u"35～40坪程度"_s,
                                u"40～45坪程度"_s, u"45坪以上"_s, u"（坪以外・相談）"_s});
        return list;
    }();
    return choices;
}

const ChoiceList &PlanOverviewForm::budgetChoices()
{
    static const ChoiceList choices = [] {
        ChoiceList list{{u""_s, u"選択してください"_s}};
        list += Choices::plain({u"未定"_s, u"～2,000万円程度"_s, u"2,000～2,500万円程度"_s, u"2,500～3,000万円程度"_s,
                                u"3,000～3,500万円程度"_s, u"3,500～4,000万円程度"_s, u"4,000～5,000万円程度"_s,
                                u"5,000万円以上"_s, u"金額は相談したい"_s});
        return list;
    }();
    return choices;
}

const ChoiceList &PlanOverviewForm::moveInChoices()
{
    // The concrete-date entry stores kConcreteMoveIn but shows a different label.
    // showsMoveInDetail compares the stored value, so the label can change freely.
    static const ChoiceList choices{
        {u""_s, u"選択してください"_s},
        {u"できるだけ早く"_s, u"できるだけ早く"_s},
        {kConcreteMoveIn.toString(), u"○年○月頃"_s},
        {u"まだ決めていない"_s, u"まだ決めていない"_s},
        {u"相談して決めたい"_s, u"相談して決めたい"_s},
    };
    return choices;
}

bool PlanOverviewForm::adoptPlanType(HearingFormData &record)
{
    // The match is exact, so an empty plan type also counts as unknown and is replaced.
    if (planTypes().contains(record.planType))
        return false;
    record.planType = u"新築"_s;
    return true;
}

PlanOverviewForm PlanOverviewForm::fromRecord(const HearingFormData &record)
{
    PlanOverviewForm form;
    form.planType = planTypes().contains(record.planType) ? record.planType : u"新築"_s;
    form.floors = record.desiredFloors;
    form.floorsNote = record.desiredFloorsNote;
    // Floors and budget keep an unlisted answer and show it as an extra choice. An unlisted area
    // becomes empty instead, and writeTo then stores that empty value.
    form.area = _valueIfInChoices(record.desiredArea);
    form.budget = record.desiredBudget;
    form.moveIn = record.moveInTiming.isEmpty() ? record.desiredMoveIn : record.moveInTiming;
    form.moveInDetail = record.moveInTimingDetail;

    // The older free move-in answer is kept as a line of the schedule note,
    // once.
    const QString older = TextUtil::trimmed(record.desiredMoveIn);
    const QString newer = TextUtil::trimmed(record.moveInTiming);
    QString olderLine;
    // With "来春" in the older field and "できるだけ早く" in the newer one, the note gains "以前の入居時期の回答:
    // 来春". The contains check stops a second copy when a saved note is loaded again.
    if (!older.isEmpty() && !newer.isEmpty() && older != newer
        && !record.wishSchedule.contains(kEarlierMoveInPrefix + older)) {
        olderLine = kEarlierMoveInPrefix + older;
    }
    QStringList note;
    const QString schedule = TextUtil::trimmed(record.wishSchedule);
    if (!schedule.isEmpty())
        note << schedule;
    if (!olderLine.isEmpty())
        note << olderLine;
    form.scheduleNote = note.join(u'\n');

    // A substring test is needed because writeTo stores the condition with a leading "・".
    form.schoolScheduleCondition = record.wishScheduleConditions.contains(kSchoolCondition);
    form.memo = record.otherMemo;
    return form;
}

void PlanOverviewForm::writeTo(HearingFormData &record) const
{
    record.planType = planType;
    record.desiredFloors = floors;
    record.desiredFloorsNote = TextUtil::trimmed(floorsNote);
    record.desiredArea = area;
    record.desiredBudget = budget;
    // Both move-in fields get the same value, so the next fromRecord sees no difference and adds
    // no earlier-answer line.
    record.desiredMoveIn = moveIn;
    record.moveInTiming = moveIn;
    // A detail typed for a concrete date is dropped with another timing.
    record.moveInTimingDetail = showsMoveInDetail() ? TextUtil::trimmed(moveInDetail) : QString();
    record.wishSchedule = TextUtil::trimmed(scheduleNote);
    record.wishScheduleConditions = schoolScheduleCondition ? u"・"_s + kSchoolCondition : QString();
    record.otherMemo = TextUtil::trimmed(memo);
}

// The value comes from the form's own member, so that must be updated before the call; `pick` only
// selects which one is copied.
void PlanOverviewForm::writePick(Pick pick, HearingFormData &record) const
{
    switch (pick) {
    case Pick::PlanType:
        record.planType = planType;
        return;
    case Pick::Floors:
        record.desiredFloors = floors;
        return;
    case Pick::Area:
        record.desiredArea = area;
        return;
    case Pick::Budget:
        record.desiredBudget = budget;
        return;
    case Pick::MoveIn:
        // The newer field follows at the next copy.
        record.desiredMoveIn = moveIn;
        return;
    }
}

ChoiceList PlanOverviewForm::_withLegacyChoice(const ChoiceList &choices, const QString &value)
{
    if (value.isEmpty() || Choices::contains(choices, value))
        return choices;
    ChoiceList shown = choices;
    // Only the label carries the prefix. The entry's value stays the raw answer, so choosing it
    // again stores the same text.
    shown.append({value, kLegacyChoicePrefix + value});
    return shown;
}

QString PlanOverviewForm::_valueIfInChoices(const QString &value)
{
    return Choices::contains(areaChoices(), value) ? value : QString();
}

PlanOverviewForm::Next PlanOverviewForm::next(const HearingFormData &record, bool fromLandSearch)
{
    // A record that has a site goes to the land conditions whatever `fromLandSearch` says. The
    // flag matters only without a site, where it keeps the user from being sent back to the land
    // search.
    if (!record.projectSiteMissing)
        return Next::LandCondition;
    return fromLandSearch ? Next::HearingRequest : Next::LandSearch;
}

QString PlanOverviewForm::nextCaption(Next next)
{
    switch (next) {
    case Next::LandCondition:
        return u"土地条件入力へ"_s;
    case Next::LandSearch:
        return u"土地探し希望へ"_s;
    case Next::HearingRequest:
        return u"要望入力へ"_s;
    }
    return {};
}
