/*
 * Builds interview records for benchmarks, the same record each time for the same index. A blank
 * form is turned into its two JSON sections, the values there are replaced according to their
 * type, and the result is read back into a fresh form. The name, reading and telephone number are
 * then set from the index, and the lifestyle part is filled with fixed text.
 */
#include "typical_record.h"

#include "models/lifestyle_hobby.h"
#include "utils/json.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace BenchData {

namespace {

// Holds pointers to string literals, which live as long as the program. The literals end in a null
// character, and the later conversion to QString finds their length by it.
struct Name
{
    const char16_t *written;
    // Not unique: 斎藤 and 斉藤 are both さいとう, so that reading falls on two records in a hundred.
    const char16_t *reading;
};

// A hundred family names, each on one record in a hundred ("高橋" finds
// exactly those), with their readings; ten given names over them.
constexpr Name kFamilyNames[] = {
    {u"佐藤", u"さとう"}, {u"鈴木", u"すずき"}, {u"高橋", u"たかはし"}, {u"田中", u"たなか"}, {u"伊藤", u"いとう"},
    {u"渡辺", u"わたなべ"}, {u"山本", u"やまもと"}, {u"中村", u"なかむら"}, {u"小林", u"こばやし"}, {u"加藤", u"かとう"},
    {u"吉田", u"よしだ"}, {u"山田", u"やまだ"}, {u"佐々木", u"ささき"}, {u"山口", u"やまぐち"}, {u"松本", u"まつもと"},
    {u"井上", u"いのうえ"}, {u"木村", u"きむら"}, {u"林", u"はやし"}, {u"斎藤", u"さいとう"}, {u"清水", u"しみず"},
    {u"山崎", u"やまざき"}, {u"森", u"もり"}, {u"池田", u"いけだ"}, {u"橋本", u"はしもと"}, {u"阿部", u"あべ"},
    {u"石川", u"いしかわ"}, {u"山下", u"やました"}, {u"中島", u"なかじま"}, {u"石井", u"いしい"}, {u"小川", u"おがわ"},
    {u"前田", u"まえだ"}, {u"岡田", u"おかだ"}, {u"長谷川", u"はせがわ"}, {u"藤田", u"ふじた"}, {u"後藤", u"ごとう"},
    {u"近藤", u"こんどう"}, {u"村上", u"むらかみ"}, {u"遠藤", u"えんどう"}, {u"青木", u"あおき"}, {u"坂本", u"さかもと"},
    {u"斉藤", u"さいとう"}, {u"福田", u"ふくだ"}, {u"太田", u"おおた"}, {u"西村", u"にしむら"}, {u"藤井", u"ふじい"},
    {u"金子", u"かねこ"}, {u"岡本", u"おかもと"}, {u"藤原", u"ふじわら"}, {u"中野", u"なかの"}, {u"三浦", u"みうら"},
    {u"原田", u"はらだ"}, {u"中川", u"なかがわ"}, {u"松田", u"まつだ"}, {u"竹内", u"たけうち"}, {u"小野", u"おの"},
    {u"田村", u"たむら"}, {u"中山", u"なかやま"}, {u"和田", u"わだ"}, {u"石田", u"いしだ"}, {u"森田", u"もりた"},
    {u"上田", u"うえだ"}, {u"原", u"はら"}, {u"内田", u"うちだ"}, {u"柴田", u"しばた"}, {u"酒井", u"さかい"},
    {u"宮崎", u"みやざき"}, {u"横山", u"よこやま"}, {u"高木", u"たかぎ"}, {u"安藤", u"あんどう"}, {u"宮本", u"みやもと"},
    {u"大野", u"おおの"}, {u"小島", u"こじま"}, {u"谷口", u"たにぐち"}, {u"今井", u"いまい"}, {u"工藤", u"くどう"},
    {u"高田", u"たかだ"}, {u"増田", u"ますだ"}, {u"丸山", u"まるやま"}, {u"杉山", u"すぎやま"}, {u"村田", u"むらた"},
    {u"大塚", u"おおつか"}, {u"新井", u"あらい"}, {u"小山", u"こやま"}, {u"平野", u"ひらの"}, {u"藤本", u"ふじもと"},
    {u"河野", u"こうの"}, {u"上野", u"うえの"}, {u"野口", u"のぐち"}, {u"武田", u"たけだ"}, {u"松井", u"まつい"},
    {u"千葉", u"ちば"}, {u"岩崎", u"いわさき"}, {u"菅原", u"すがわら"}, {u"木下", u"きのした"}, {u"久保", u"くぼ"},
    {u"佐野", u"さの"}, {u"野村", u"のむら"}, {u"松尾", u"まつお"}, {u"市川", u"いちかわ"}, {u"菊地", u"きくち"},
};
constexpr Name kGivenNames[] = {
    {u"太郎", u"たろう"}, {u"花子", u"はなこ"}, {u"健太", u"けんた"}, {u"美咲", u"みさき"}, {u"翔", u"しょう"},
    {u"陽菜", u"ひな"}, {u"大輔", u"だいすけ"}, {u"結衣", u"ゆい"}, {u"拓也", u"たくや"}, {u"彩", u"あや"},
};

const QString kSentence = u"家族が集まる明るいリビングで、休日は庭を眺めながらゆっくり過ごしたい。"_s;

// Repeats the sentence with no separator, so the length grows in proportion to the count; zero
// gives an empty string.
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
        for (auto it = section->begin(); it != section->end(); ++it) {
            // The blank form's own value decides the filler. Keys starting with "wish" get a
            // bulleted line and a note line, other strings one short word; numbers and nulls keep
            // their blank value.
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
    // Applied before the name and number are set, so that the filler answers cannot replace them.
    record.applyFromSavedJson(basicInfo, planOverview);
    const Name &family = kFamilyNames[index % std::size(kFamilyNames)];
    // Moves on once per hundred records, so full names repeat after 1000. Index 1234 takes family
    // entry 34 (後藤) and given entry 12 % 10 = 2 (健太).
    const Name &given = kGivenNames[(index / std::size(kFamilyNames)) % std::size(kGivenNames)];
    record.customerName = QString::fromUtf16(family.written) + u' ' + QString::fromUtf16(given.written);
    record.customerFurigana = QString::fromUtf16(family.reading) + u' ' + QString::fromUtf16(given.reading);
    // Index 1234 gives 090-1234-2046, as 1234 * 7919 = 9772046. Since 7919 shares no factor with
    // 10000, the last four digits differ across 10000 consecutive indices. Four is a minimum
    // width: from 10000 on, the middle group grows longer.
    record.phone = u"090-%1-%2"_s.arg(index, 4, 10, QChar(u'0')).arg((index * 7919) % 10000, 4, 10, QChar(u'0'));

    // A reference, so the assignments below change the record itself.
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
