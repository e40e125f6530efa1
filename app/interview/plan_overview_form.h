#pragma once

#include "models/choice.h"

#include <QString>

class HearingFormData;

// The answers of the plan overview page and its rules, without widgets.
// Dropdown picks reach the record at once (writePick); the texts and the
// check box only with writeTo.
class PlanOverviewForm
{
public:
    // The page that follows, with the caption of the button that opens it.
    enum class Next { LandCondition, LandSearch, HearingRequest };
    // The dropdowns whose pick goes straight into the record.
    enum class Pick { PlanType, Floors, Area, Budget, MoveIn };

    static const QStringList &planTypes();
    static const ChoiceList &floorChoices();
    static const ChoiceList &areaChoices();
    static const ChoiceList &budgetChoices();
    static const ChoiceList &moveInChoices();

    static constexpr QStringView kConcreteMoveIn = u"具体的な希望時期がある";
    static constexpr QStringView kSchoolCondition = u"子どもの入学時期に合わせたい";
    static constexpr QStringView kEarlierMoveInPrefix = u"以前の入居時期の回答: ";
    static constexpr QStringView kLegacyChoicePrefix = u"以前の回答：";

    // A plan type the page does not know becomes "新築" in the record at
    // once, before anything else is read. True when it changed the record.
    static bool adoptPlanType(HearingFormData &record);

    static PlanOverviewForm fromRecord(const HearingFormData &record);

    // The page's copy into the record (its _syncToData), in its order.
    void writeTo(HearingFormData &record) const;
    // A dropdown pick, stored in its one record field at once.
    void writePick(Pick pick, HearingFormData &record) const;

    // `choices`, with one more entry "以前の回答：<value>" when `value` is
    // neither empty nor one of them (an answer from older lists).
    static ChoiceList _withLegacyChoice(const ChoiceList &choices, const QString &value);
    // `value` when it is one of the floor areas, else "".
    static QString _valueIfInChoices(const QString &value);

    ChoiceList shownFloorChoices() const { return _withLegacyChoice(floorChoices(), floors); }
    ChoiceList shownBudgetChoices() const { return _withLegacyChoice(budgetChoices(), budget); }
    ChoiceList shownMoveInChoices() const { return _withLegacyChoice(moveInChoices(), moveIn); }
    bool showsMoveInDetail() const { return moveIn == kConcreteMoveIn; }

    static Next next(const HearingFormData &record, bool fromLandSearch);
    static QString nextCaption(Next next);

    QString planType = QStringLiteral("新築");
    QString floors;
    QString floorsNote;
    QString area;
    QString budget;
    QString moveIn;
    QString moveInDetail;
    bool schoolScheduleCondition = false;
    QString scheduleNote;
    QString memo;

    friend bool operator==(const PlanOverviewForm &, const PlanOverviewForm &) = default;
};
