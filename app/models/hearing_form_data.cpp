/*
 * Converts a hearing record to and from two JSON sections and upgrades older records while
 * reading. Writing is driven by two tables that pair each JSON key with a member, walked by
 * writeSection. Reading in applyFromSavedJson names each key itself, because many fields need
 * their own fallback or repair. Its order matters: some fields take defaults from fields read
 * earlier, and the wish migration runs last, on the texts just loaded.
 */
#include "hearing_form_data.h"

#include "utils/text_util.h"

#include <variant>

using namespace Qt::StringLiterals;

namespace {

using TextField = QString HearingFormData::*;
using BoolField = bool HearingFormData::*;
using ListField = QStringList HearingFormData::*;
// Empty tag for the lifestyle reflection, whose type fits none of the three member pointers.
// writeSection handles it in its final else, so a further alternative in FieldRef needs its own
// branch before that one.
struct ReflectionField {};
using FieldRef = std::variant<TextField, BoolField, ListField, ReflectionField>;

// One JSON key and the member it is written from. The tables serve writing only: a new field also
// needs a line in applyFromSavedJson with the same key, or it would be saved but not restored.
struct Field
{
    const char *key;
    FieldRef ref;
};

// Section members in their written order.
const Field kBasicInfoFields[] = {
    {"customerName", &HearingFormData::customerName},
    {"entryDate", &HearingFormData::entryDate},
    {"customerFurigana", &HearingFormData::customerFurigana},
    {"phone", &HearingFormData::phone},
    {"email", &HearingFormData::email},
    {"postalCode", &HearingFormData::postalCode},
    {"currentAddress", &HearingFormData::currentAddress},
    {"projectSite", &HearingFormData::projectSite},
    {"projectSiteSameAsCurrent", &HearingFormData::projectSiteSameAsCurrent},
    {"projectSiteMissing", &HearingFormData::projectSiteMissing},
    {"spouseStatus", &HearingFormData::spouseStatus},
    {"childBoyCount", &HearingFormData::childBoyCount},
    {"childGirlCount", &HearingFormData::childGirlCount},
    {"familyStructure", &HearingFormData::familyStructure},
    {"otherFamilyNotes", &HearingFormData::otherFamilyNotes},
};

// The editing id and its creation time are part of this section, so a record restored from it
// still carries them.
const Field kPlanOverviewFields[] = {
    {"lifestyleReflection", ReflectionField{}},
    {"planType", &HearingFormData::planType},
    {"desiredFloors", &HearingFormData::desiredFloors},
    {"desiredFloorsNote", &HearingFormData::desiredFloorsNote},
    {"desiredArea", &HearingFormData::desiredArea},
    {"desiredBudget", &HearingFormData::desiredBudget},
    {"desiredMoveIn", &HearingFormData::desiredMoveIn},
    {"otherMemo", &HearingFormData::otherMemo},
    {"wishBuildingOverall", &HearingFormData::wishBuildingOverall},
    {"wishLayout", &HearingFormData::wishLayout},
    {"wishLdk", &HearingFormData::wishLdk},
    {"wishKitchen", &HearingFormData::wishKitchen},
    {"wishBathWashToilet", &HearingFormData::wishBathWashToilet},
    {"wishBedroomKids", &HearingFormData::wishBedroomKids},
    {"wishStorage", &HearingFormData::wishStorage},
    {"wishExteriorDesign", &HearingFormData::wishExteriorDesign},
    {"wishParkingExterior", &HearingFormData::wishParkingExterior},
    {"wishBudget", &HearingFormData::wishBudget},
    {"wishSchedule", &HearingFormData::wishSchedule},
    {"wishOther", &HearingFormData::wishOther},
    {"wishAttachments", &HearingFormData::wishAttachments},
    {"exteriorImageAttachments", &HearingFormData::exteriorImageAttachments},
    {"exteriorImageComments", &HearingFormData::exteriorImageComments},
    {"studyLocation", &HearingFormData::studyLocation},
    {"familyCloakNear", &HearingFormData::familyCloakNear},
    {"moveInTiming", &HearingFormData::moveInTiming},
    {"moveInTimingDetail", &HearingFormData::moveInTimingDetail},
    {"wishScheduleConditions", &HearingFormData::wishScheduleConditions},
    {"editingSavedId", &HearingFormData::editingSavedId},
    {"editingSavedCreatedAtIso", &HearingFormData::editingSavedCreatedAtIso},
    {"landLocation", &HearingFormData::landLocation},
    {"landArea", &HearingFormData::landArea},
    {"landAreaUnit", &HearingFormData::landAreaUnit},
    {"landRoadDirections", &HearingFormData::landRoadDirections},
    {"landShape", &HearingFormData::landShape},
    {"landDirection", &HearingFormData::landDirection},
    {"landRoadAccess", &HearingFormData::landRoadAccess},
    {"landElevationDiff", &HearingFormData::landElevationDiff},
    {"landExistingBuilding", &HearingFormData::landExistingBuilding},
    {"landConcerns", &HearingFormData::landConcerns},
    {"landSurveyRequest", &HearingFormData::landSurveyRequest},
    {"landSurveyOtherNote", &HearingFormData::landSurveyOtherNote},
    {"landAttachments", &HearingFormData::landAttachments},
    {"searchPreferredArea", &HearingFormData::searchPreferredArea},
    {"searchSchoolDistrict", &HearingFormData::searchSchoolDistrict},
    {"searchTransport", &HearingFormData::searchTransport},
    {"searchLandBudget", &HearingFormData::searchLandBudget},
    {"searchLandSize", &HearingFormData::searchLandSize},
    {"searchLandSizeUnit", &HearingFormData::searchLandSizeUnit},
    {"searchSunlight", &HearingFormData::searchSunlight},
    {"searchEnvironmentPreference", &HearingFormData::searchEnvironmentPreference},
    {"searchAnxieties", &HearingFormData::searchAnxieties},
};

// The array size N is deduced from the argument, so both tables go through the same code and can
// grow without a separate count.
template<std::size_t N>
Json writeSection(const HearingFormData &record, const Field (&fields)[N])
{
    Json section = Json::object();
    for (const Field &field : fields) {
        // Indexing creates the member, and the visitor then fills it through this reference. Each
        // key is therefore present in the output, even when the field is empty.
        Json &value = section[field.key];
        std::visit(
            [&record, &value](const auto &ref) {
                using Ref = std::decay_t<decltype(ref)>;
                // The branch is chosen at compile time for each alternative, so only the code that
                // fits the pointer's type has to compile.
                if constexpr (std::is_same_v<Ref, TextField>) {
                    value = JsonUtil::toStd(record.*ref);
                } else if constexpr (std::is_same_v<Ref, BoolField>) {
                    value = record.*ref;
                } else if constexpr (std::is_same_v<Ref, ListField>) {
                    // Made an array before the loop so that an empty list is written as [] and not
                    // left as null.
                    value = Json::array();
                    for (const QString &item : record.*ref)
                        value.push_back(JsonUtil::toStd(item));
                } else {
                    // The tag holds no pointer, so the member is named here directly.
                    value = record.lifestyleReflection.toJson();
                }
            },
            field.ref);
    }
    return section;
}

// The lines of `text` whose trimmed form is not `line`, joined and trimmed;
// nullopt when no line matches.
std::optional<QString> withoutLine(const QString &text, QStringView line)
{
    // For example, "・A\n・B\n・C" without "・B" gives "・A\n・C".
    const QStringList lines = text.split(u'\n');
    QStringList kept;
    bool found = false;
    for (const QString &l : lines) {
        // The whole trimmed line must be equal; a longer line that merely contains the option is
        // kept. Repeated matches are all removed.
        if (TextUtil::trimmed(l) == line)
            found = true;
        else
            kept.append(l);
    }
    // Kept apart from an empty result: a text made up of just this line matches and becomes an
    // empty string, and the caller must still store that and move the option.
    if (!found)
        return std::nullopt;
    return TextUtil::trimmed(kept.join(u'\n'));
}

QString appendLine(const QString &text, const QString &line)
{
    // A blank text counts as empty, so the result does not begin with a line break.
    const QString head = TextUtil::trimmed(text);
    return head.isEmpty() ? line : head + u'\n' + line;
}

// Reads a list of paths and drops blank ones, which changes positions. It suits lists that stand
// alone; lists paired by index use _strings instead.
QStringList attachmentList(const Json *value)
{
    QStringList list;
    if (!value || !value->is_array())
        return list;
    for (const Json &element : *value) {
        QString path = JsonUtil::scalarText(element);
        if (!TextUtil::isBlank(path))
            list.append(std::move(path));
    }
    return list;
}

} // namespace

Json HearingFormData::toBasicInfoJson() const
{
    return writeSection(*this, kBasicInfoFields);
}

Json HearingFormData::toPlanOverviewJson() const
{
    return writeSection(*this, kPlanOverviewFields);
}

// Blank entries are kept, unlike in attachmentList, because the exterior pictures and their
// comments are matched by position. A null pointer or a value that is not an array gives an empty
// list.
QStringList HearingFormData::_strings(const Json *value)
{
    QStringList list;
    if (!value || !value->is_array())
        return list;
    list.reserve(qsizetype(value->size()));
    for (const Json &element : *value)
        list.append(JsonUtil::scalarText(element));
    return list;
}

// Overwrites the fields from the two sections, with a fallback where a key may be absent. Keep the
// order of the dependent steps: desiredMoveIn before moveInTiming, landDirection before the road
// direction repair, and the wish texts before the migration.
void HearingFormData::applyFromSavedJson(const Json &basicInfo, const Json &planOverview)
{
    using JsonUtil::boolMember;
    using JsonUtil::member;
    const auto text = [](const Json &section, const char *key, const QString &fallback = {}) {
        return JsonUtil::textMember(section, key, fallback);
    };

    // member returns a pointer that may be null; in that case the reflection is read from a
    // default Json value.
    const Json *reflection = member(planOverview, "lifestyleReflection");
    lifestyleReflection = LifestyleReflection::fromJson(reflection ? *reflection : Json());

    const Json &b = basicInfo;
    customerName = text(b, "customerName");
    entryDate = text(b, "entryDate");
    customerFurigana = text(b, "customerFurigana");
    phone = text(b, "phone");
    email = text(b, "email");
    postalCode = text(b, "postalCode");
    currentAddress = text(b, "currentAddress");
    projectSite = text(b, "projectSite");
    projectSiteSameAsCurrent = boolMember(b, "projectSiteSameAsCurrent");
    projectSiteMissing = boolMember(b, "projectSiteMissing");
    spouseStatus = text(b, "spouseStatus");
    // Counts are held as text, so the fallback is the string "0" and not a number.
    childBoyCount = text(b, "childBoyCount", u"0"_s);
    childGirlCount = text(b, "childGirlCount", u"0"_s);
    familyStructure = text(b, "familyStructure");
    otherFamilyNotes = text(b, "otherFamilyNotes");

    const Json &p = planOverview;
    planType = text(p, "planType", u"新築"_s);
    desiredFloors = text(p, "desiredFloors");
    desiredFloorsNote = text(p, "desiredFloorsNote");
    desiredArea = text(p, "desiredArea");
    desiredBudget = text(p, "desiredBudget");
    desiredMoveIn = text(p, "desiredMoveIn");
    otherMemo = text(p, "otherMemo");
    wishBuildingOverall = text(p, "wishBuildingOverall");
    wishLayout = text(p, "wishLayout");
    wishLdk = text(p, "wishLdk");
    wishKitchen = text(p, "wishKitchen");
    wishBathWashToilet = text(p, "wishBathWashToilet");
    wishBedroomKids = text(p, "wishBedroomKids");
    wishStorage = text(p, "wishStorage");
    wishExteriorDesign = text(p, "wishExteriorDesign");
    wishParkingExterior = text(p, "wishParkingExterior");
    wishBudget = text(p, "wishBudget");
    wishSchedule = text(p, "wishSchedule");
    wishOther = text(p, "wishOther");

    exteriorImageAttachments = _strings(member(p, "exteriorImageAttachments"));
    exteriorImageComments = _strings(member(p, "exteriorImageComments"));
    // Makes the comments match the pictures one to one: three pictures with one comment gain two
    // empty comments, and one picture with three comments keeps only the first.
    exteriorImageComments.resize(exteriorImageAttachments.size());

    studyLocation = text(p, "studyLocation");
    familyCloakNear = text(p, "familyCloakNear");
    // Records written before the key existed only have desiredMoveIn.
    moveInTiming = text(p, "moveInTiming", desiredMoveIn);
    moveInTimingDetail = text(p, "moveInTimingDetail");
    wishScheduleConditions = text(p, "wishScheduleConditions");

    wishAttachments = attachmentList(member(p, "wishAttachments"));

    editingSavedId = text(p, "editingSavedId");
    editingSavedCreatedAtIso = text(p, "editingSavedCreatedAtIso");
    landLocation = text(p, "landLocation");
    landArea = text(p, "landArea");
    landAreaUnit = text(p, "landAreaUnit");
    landRoadDirections = _strings(member(p, "landRoadDirections"));
    landShape = text(p, "landShape");
    landDirection = text(p, "landDirection");
    // Older records kept a single road direction.
    static const QStringList kCompass = {u"北"_s, u"東"_s, u"南"_s, u"西"_s};
    // Only the four plain directions are taken over, and only when the list is empty. "南" with no
    // list becomes {"南"}, while "南東" leaves the list empty. landDirection itself is not changed.
    if (landRoadDirections.isEmpty() && kCompass.contains(landDirection))
        landRoadDirections = QStringList{landDirection};
    landRoadAccess = text(p, "landRoadAccess");
    landElevationDiff = text(p, "landElevationDiff");
    landExistingBuilding = text(p, "landExistingBuilding");
    landConcerns = text(p, "landConcerns");
    landSurveyRequest = text(p, "landSurveyRequest");
    landSurveyOtherNote = text(p, "landSurveyOtherNote");
    landAttachments = attachmentList(member(p, "landAttachments"));

    searchPreferredArea = text(p, "searchPreferredArea");
    searchSchoolDistrict = text(p, "searchSchoolDistrict");
    searchTransport = text(p, "searchTransport");
    searchLandBudget = text(p, "searchLandBudget");
    searchLandSize = text(p, "searchLandSize");
    searchLandSizeUnit = text(p, "searchLandSizeUnit");
    searchSunlight = text(p, "searchSunlight");
    searchEnvironmentPreference = text(p, "searchEnvironmentPreference");
    searchAnxieties = text(p, "searchAnxieties");

    // Must stay after the wish texts are loaded, since it moves lines between wishStorage, wishLdk
    // and wishKitchen.
    _migrateLegacyWishes();
}

// Moves options that changed category and renames one of them. It runs on each load, so it must
// leave migrated texts alone: the old lines are gone from their source by then, and the new pantry
// name does not contain the old one.
void HearingFormData::_migrateLegacyWishes()
{
    static const QString kOldPantry = u"・パントリーがほしい"_s;
    static const QString kPantry = u"・パントリー・食品庫がほしい"_s;
    static const QString kIndependentKitchen = u"・独立型キッチンにしたい"_s;

    // The pantry option moved from storage to the kitchen and was renamed.
    if (const auto storage = withoutLine(wishStorage, kOldPantry)) {
        // Stored even when the kitchen already has the option, so that the old line does not
        // remain in storage.
        wishStorage = *storage;
        // Either name in the kitchen text counts as present, which avoids a second pantry line. If
        // the old name is there, nothing is appended and the replacement below renames it.
        if (!wishKitchen.contains(u"パントリーがほしい") && !wishKitchen.contains(u"パントリー・食品庫がほしい"))
            wishKitchen = appendLine(wishKitchen, kPantry);
    }
    // Outside the condition above, because the kitchen text may hold the old name when storage
    // does not. "・パントリーがほしい" becomes "・パントリー・食品庫がほしい", and other lines stay as they are.
    wishKitchen.replace(kOldPantry, kPantry);

    // The independent kitchen option moved from LDK to the kitchen.
    if (const auto ldk = withoutLine(wishLdk, kIndependentKitchen)) {
        // Works like the pantry move but without a rename: an LDK text of "・A\n・独立型キッチンにしたい" keeps
        // "・A", and an empty kitchen text becomes the moved line alone.
        wishLdk = *ldk;
        if (!wishKitchen.contains(u"独立型キッチンにしたい"))
            wishKitchen = appendLine(wishKitchen, kIndependentKitchen);
    }
}

QString HearingFormData::planSiteLineForLandLocation() const
{
    // A missing site takes precedence over the other two fields, so an address still held in the
    // record is not returned.
    if (projectSiteMissing)
        return QString();
    // With the same-as-current flag set, the current address is used and any text in projectSite
    // is ignored.
    return TextUtil::trimmed(projectSiteSameAsCurrent ? currentAddress : projectSite);
}
