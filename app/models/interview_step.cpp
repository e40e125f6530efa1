/*
 * Finds steps by exact, case-sensitive comparison of their identifiers.
 */
#include "interview_step.h"

#include <array>

namespace InterviewSteps {

const InterviewStep *find(QStringView id)
{
    static constexpr std::array<const InterviewStep *, 7> kAll{
        &lifestyle, &basicInfo, &planOverview, &landSearch, &landCondition, &hearingRequest, &confirmation,
    };
    for (const InterviewStep *step : kAll) {
        if (step->id == id)
            return step;
    }
    return nullptr;
}

QString labelFor(QStringView id)
{
    const InterviewStep *step = find(id);
    // find returns the address of the shared constant itself, so comparing pointers is enough to
    // single out lifestyle.
    return (step && step != &lifestyle ? step->label : kUnknownLabel).toString();
}

} // namespace InterviewSteps
