#pragma once

#include "wish_answers.h"

#include <QString>

class HearingFormData;

// The answers of the second wish page: parking and exterior works, and the
// budget; with the plan's budget and move-in time shown for confirmation.
class WishPage2Form
{
public:
    static const QStringList &categoryKeys();

    static WishPage2Form fromRecord(const HearingFormData &record);
    void writeTo(HearingFormData &record) const;

    // "希望予算：…" and "入居希望時期：…", "未入力" for an empty answer.
    static QString budgetLine(const HearingFormData &record);
    static QString moveInLine(const HearingFormData &record);

    WishAnswers wishes;

    friend bool operator==(const WishPage2Form &, const WishPage2Form &) = default;
};
