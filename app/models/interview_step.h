#pragma once

#include <QString>
#include <QStringView>

// A step of an interview: the identifier stored with a draft and in the
// machine's lifestyle draft, the label the user sees for it, and the page
// where the interview resumes. The one table of steps; nothing else spells
// an identifier.
struct InterviewStep
{
    enum class Page { Lifestyle, BasicInfo, PlanOverview, LandSearch, LandCondition, HearingRequest, Confirmation };

    QStringView id;
    QStringView label;
    Page page;

    QString idText() const { return id.toString(); }
};

namespace InterviewSteps {

// The lifestyle page itself; a stage of the lifestyle draft, never a
// telephone draft's step, so it has no label of its own.
inline constexpr InterviewStep lifestyle{u"lifestyle", u"入力途中", InterviewStep::Page::Lifestyle};
inline constexpr InterviewStep basicInfo{u"basic_info", u"基本情報", InterviewStep::Page::BasicInfo};
inline constexpr InterviewStep planOverview{u"plan_overview", u"計画概要", InterviewStep::Page::PlanOverview};
inline constexpr InterviewStep landSearch{u"land_search", u"土地探し希望", InterviewStep::Page::LandSearch};
inline constexpr InterviewStep landCondition{u"land_condition", u"土地条件", InterviewStep::Page::LandCondition};
// Both wish pages save under this one step.
inline constexpr InterviewStep hearingRequest{u"hearing_request", u"ポラニカ", InterviewStep::Page::HearingRequest};
inline constexpr InterviewStep confirmation{u"confirmation", u"仮確認", InterviewStep::Page::Confirmation};

// The label of any other step text, the empty one included.
inline constexpr QStringView kUnknownLabel = u"入力途中";

// The step of `id`, or nullptr for a text that names none.
const InterviewStep *find(QStringView id);

// The label shown for a stored step text.
QString labelFor(QStringView id);

} // namespace InterviewSteps
