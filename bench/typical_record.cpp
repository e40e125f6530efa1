/*
 * Builds a filled-in record by a round trip: a blank form becomes two JSON sections, their
 * top-level strings, booleans and arrays get answers, and a second form reads them back. Name,
 * telephone number and lifestyle reflection are then set directly on that form, and the index
 * changes only the first two.
 */
#include "typical_record.h"

#include "models/lifestyle_hobby.h"
#include "utils/json.h"

using namespace Qt::StringLiterals;

namespace BenchData {

namespace {

const QString kSentence = u"家族が集まる明るいリビングで、休日は庭を眺めながらゆっくり過ごしたい。"_s;

QString text(int sentences)
{
    QString result;
    for (int i = 0; i < sentences; ++i)
        result += kSentence;
    return result;
}

} // namespace

HearingFormData typicalRecord(int index)
{
    HearingFormData blank;
    Json basicInfo = blank.toBasicInfoJson();
    Json planOverview = blank.toPlanOverviewJson();
    for (Json *section : {&basicInfo, &planOverview}) {
        // The type of the blank value picks the answer, so numbers, nulls and nested objects stay
        // as the blank form wrote them.
        for (auto it = section->begin(); it != section->end(); ++it) {
            if (it->is_string())
                *it = JsonUtil::toStd(it.key().starts_with("wish") ? u"・"_s + text(1) + u"\n補足: "_s + text(1)
                                                                  : u"回答"_s);
            else if (it->is_boolean())
                *it = true;
            else if (it->is_array())
                *it = Json{"C:/Users/customer/Documents/図面/plan-1.pdf"};
        }
    }
    HearingFormData record;
    record.applyFromSavedJson(basicInfo, planOverview);
    record.customerName = u"山田 太郎 %1"_s.arg(index);
    // Both groups are padded to four digits: index 3 gives 3 * 7919 = 23757, so 090-0003-3757.
    record.phone = u"090-%1-%2"_s.arg(index, 4, 10, QChar(u'0')).arg((index * 7919) % 10000, 4, 10, QChar(u'0'));

    LifestyleReflection &reflection = record.lifestyleReflection;
    reflection.started = true;
    reflection.opening = text(1);
    reflection.activity = text(1);
    reflection.companions = text(1);
    reflection.values = text(1);
    reflection.hobbies.append(LifestyleHobby(u"hobby-0"_s, u"夫"_s, u"パパ"_s, u"釣り"_s, text(1), true));
    reflection.generatedStory = text(4);
    reflection.sessionId = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
    reflection.step = 5;
    return record;
}

} // namespace BenchData
