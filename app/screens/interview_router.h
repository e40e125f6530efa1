#pragma once

#include "app_export.h"

#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class HearingFormData;
class SavedHearing;

// Creates the interview's pages, so that pages which open each other need not
// include one another. A page that does not exist yet gives nullptr, and the
// control that would open it leads nowhere.
//
// Records handed to these pages are owned by the flow that created them: a
// flow that makes a new record (home screen, resume card) keeps it alive with
// a shared_ptr held by the first page it opens (see adoptRecord).
// How the lifestyle page is opened: as the start of an interview, or from a
// lifestyle card, to which it returns.
enum class LifestyleMode { Interview, ReturnToCaller };
// Where the plan overview was opened from: the land search preferences came
// first (no plot), or not.
enum class PlanOverviewFrom { BasicInfo, LandSearch };
// What follows the land search preferences.
enum class LandSearchNext { PlanOverview, HearingRequest };

namespace InterviewRouter {

// `callerStage` is the step of the page a lifestyle card returns to.
POLANICA_APP_EXPORT QWidget *lifestyleIntro(HearingFormData &record, LifestyleMode mode,
                                            const QString &callerStage);
POLANICA_APP_EXPORT QWidget *basicInfo(HearingFormData &record);
POLANICA_APP_EXPORT QWidget *planOverview(HearingFormData &record, PlanOverviewFrom from);
POLANICA_APP_EXPORT QWidget *landCondition(HearingFormData &record);
POLANICA_APP_EXPORT QWidget *landSearchPreference(HearingFormData &record, LandSearchNext next);
POLANICA_APP_EXPORT QWidget *hearingRequest(HearingFormData &record);
POLANICA_APP_EXPORT QWidget *hearingRequestStep2(HearingFormData &record);
POLANICA_APP_EXPORT QWidget *confirmation(HearingFormData &record);
POLANICA_APP_EXPORT QWidget *savedHearingsList();
POLANICA_APP_EXPORT QWidget *savedHearingDetail(const SavedHearing &saved);

// The page where a draft saved at `stage` resumes (the resume card's table):
// the page of its step, the lifestyle page for any other stage.
POLANICA_APP_EXPORT QWidget *forDraftStage(HearingFormData &record, const QString &stage);

// Makes `page` the owner of `record` for as long as the page exists.
POLANICA_APP_EXPORT void adoptRecord(QWidget *page, std::shared_ptr<HearingFormData> record);

} // namespace InterviewRouter
