/*
 * Saves and restores a record as two JSON sections, driven by two tables that tie a JSON key to a
 * member of the record. Writing and reading walk the same tables, so a member without a row is
 * neither saved nor restored. The kind of member pointer held in a row selects the conversion.
 * applyFromSavedJson reads the lifestyle reflection, then both sections, and last brings older
 * data into today's form, which needs the members already filled. The JSON passed in stays
 * unchanged; the new form reaches storage when the record is next written.
 */
#include "hearing_form_data.h"

#include "utils/text_util.h"

#include <variant>

using namespace Qt::StringLiterals;

namespace {

using TextField = QString HearingFormData::*;
using BoolField = bool HearingFormData::*;
using ListField = QStringList HearingFormData::*;
// An empty marker for the one member that is an object with its own JSON conversion. It gives the
// variant a distinct type to branch on.
struct ReflectionField {};
using FieldRef = std::variant<TextField, BoolField, ListField, ReflectionField>;

// How a list member reads: every element's text, or only the files named
// (elements that are not blank).
enum class ListRead { Strings, Files };

// One row of a section table. Adding a saved text, flag or list to the record takes one such row,
// which serves both directions.
struct Field
{
    const char *key;
    FieldRef ref;
    // What a text member reads as when its key is missing or null: this
    // text, or the member `fallbackFrom` read before it.
    QStringView fallback = {};
    // When set, it wins over `fallback`. It reads the record and not the JSON, so the named
    // member's row must stand higher in the table.
    TextField fallbackFrom = nullptr;
    // Matters for list members only, and only when reading; writing puts out every element.
    ListRead list = ListRead::Strings;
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
    {"childBoyCount", &HearingFormData::childBoyCount, u"0"},
    {"childGirlCount", &HearingFormData::childGirlCount, u"0"},
    {"familyStructure", &HearingFormData::familyStructure},
    {"otherFamilyNotes", &HearingFormData::otherFamilyNotes},
};

// desiredMoveIn has to stay above moveInTiming. In the other order an old record would take over
// whatever desiredMoveIn held before loading.
const Field kPlanOverviewFields[] = {
    {"lifestyleReflection", ReflectionField{}},
    {"planType", &HearingFormData::planType, u"新築"},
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
    {"wishAttachments", &HearingFormData::wishAttachments, {}, nullptr, ListRead::Files},
    {"exteriorImageAttachments", &HearingFormData::exteriorImageAttachments},
    {"exteriorImageComments", &HearingFormData::exteriorImageComments},
    {"studyLocation", &HearingFormData::studyLocation},
    {"familyCloakNear", &HearingFormData::familyCloakNear},
    // Records written before the key existed only have desiredMoveIn.
    {"moveInTiming", &HearingFormData::moveInTiming, {}, &HearingFormData::desiredMoveIn},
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
    {"landAttachments", &HearingFormData::landAttachments, {}, nullptr, ListRead::Files},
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

// The table is taken by reference to an array, so its length N is deduced and no count has to be
// kept in step with the rows.
template<std::size_t N>
Json writeSection(const HearingFormData &record, const Field (&fields)[N])
{
    Json section = Json::object();
    for (const Field &field : fields) {
        // Indexing adds the key with a null value and returns a reference to it, which the visitor
        // fills before the next key is added.
        Json &value = section[field.key];
        std::visit(
            [&record, &value](const auto &ref) {
                using Ref = std::decay_t<decltype(ref)>;
                // The branches must be chosen at compile time: `record.*ref` has no meaning for
                // the marker type, and the assigned types differ.
                if constexpr (std::is_same_v<Ref, TextField>) {
                    value = JsonUtil::toStd(record.*ref);
                } else if constexpr (std::is_same_v<Ref, BoolField>) {
                    value = record.*ref;
                } else if constexpr (std::is_same_v<Ref, ListField>) {
                    // Set first so that an empty list is written as [] and does not stay null.
                    value = Json::array();
                    for (const QString &item : record.*ref)
                        value.push_back(JsonUtil::toStd(item));
                } else {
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
    const QStringList lines = text.split(u'\n');
    QStringList kept;
    bool found = false;
    for (const QString &l : lines) {
        // Lines are compared trimmed but kept as typed, so indentation inside the remaining text
        // survives. Every matching line goes, repeated ones too.
        if (TextUtil::trimmed(l) == line)
            found = true;
        else
            kept.append(l);
    }
    // Having no match differs from a match that leaves nothing: if the searched line was the whole
    // text, the result is an empty string and the caller must still store it.
    if (!found)
        return std::nullopt;
    return TextUtil::trimmed(kept.join(u'\n'));
}

// A blank text gives the line alone, so the result never starts with an empty line.
QString appendLine(const QString &text, const QString &line)
{
    const QString head = TextUtil::trimmed(text);
    return head.isEmpty() ? line : head + u'\n' + line;
}


// A null pointer or a value that is not an array gives an empty list. Blank elements are kept,
// because picture comments are matched to pictures by position and dropping one would shift those
// after it.
QStringList stringList(const Json *value)
{
    QStringList list;
    if (!value || !value->is_array())
        return list;
    list.reserve(qsizetype(value->size()));
    for (const Json &element : *value)
        list.append(JsonUtil::scalarText(element));
    return list;
}

// Reads the members of `fields` from `section`, in the table's order; the
// lifestyle reflection is read apart.
template<std::size_t N>
void readSection(HearingFormData &record, const Json &section, const Field (&fields)[N])
{
    for (const Field &field : fields) {
        std::visit(
            [&record, &section, &field](const auto &ref) {
                using Ref = std::decay_t<decltype(ref)>;
                // The marker type matches none of the branches, so its row does nothing here;
                // applyFromSavedJson has already read the reflection.
                if constexpr (std::is_same_v<Ref, TextField>) {
                    // A missing childBoyCount thus reads as "0", and a missing moveInTiming as the
                    // desiredMoveIn just read. Rows without either fallback give an empty text.
                    const QString fallback = field.fallbackFrom ? record.*field.fallbackFrom : field.fallback.toString();
                    record.*ref = JsonUtil::textMember(section, field.key, fallback);
                } else if constexpr (std::is_same_v<Ref, BoolField>) {
                    record.*ref = JsonUtil::boolMember(section, field.key);
                } else if constexpr (std::is_same_v<Ref, ListField>) {
                    const Json *value = JsonUtil::member(section, field.key);
                    record.*ref = field.list == ListRead::Files ? HearingFormData::attachmentPaths(value) : stringList(value);
                }
            },
            field.ref);
    }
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

QStringList HearingFormData::_strings(const Json *value)
{
    return stringList(value);
}

// Blank elements are dropped, so positions may shift: "a.pdf", "", "b.pdf" gives two paths. That
// suits lists with no partner list. Kept paths are not trimmed, since only the test looks past
// white space.
QStringList HearingFormData::attachmentPaths(const Json *list)
{
    QStringList paths;
    if (!list || !list->is_array())
        return paths;
    for (const Json &element : *list) {
        QString path = JsonUtil::scalarText(element);
        if (!TextUtil::isBlank(path))
            paths.append(std::move(path));
    }
    return paths;
}

// Fills the record in place and overwrites each member that has a row, also when its key is
// missing. If a read throws, the members read before it are already changed, which is why
// DraftHearing::toFormData starts from a fresh record.
void HearingFormData::applyFromSavedJson(const Json &basicInfo, const Json &planOverview)
{
    const Json *reflection = JsonUtil::member(planOverview, "lifestyleReflection");
    // Without a saved reflection a null value is parsed, so the old reflection is replaced and not
    // left over from an earlier record.
    lifestyleReflection = LifestyleReflection::fromJson(reflection ? *reflection : Json());

    readSection(*this, basicInfo, kBasicInfoFields);
    readSection(*this, planOverview, kPlanOverviewFields);

    // Keeps one comment for each picture: three pictures with one comment gain two empty ones, and
    // comments beyond the last picture are cut off. Code that pairs them by index relies on equal
    // lengths.
    exteriorImageComments.resize(exteriorImageAttachments.size());
    // Older records kept a single road direction.
    static const QStringList kCompass = {u"北"_s, u"東"_s, u"南"_s, u"西"_s};
    // Only an exact single direction is taken over, and only while the list is empty, so newer
    // answers win. "南" becomes a list of one; "南東" is left in landDirection alone.
    if (landRoadDirections.isEmpty() && kCompass.contains(landDirection))
        landRoadDirections = QStringList{landDirection};

    _migrateLegacyWishes();
}

// Moves options between the wish texts line by line. With "・パントリーがほしい" as the only storage line
// and an empty kitchen text, storage ends up empty and the kitchen holds "・パントリー・食品庫がほしい". A
// second run finds no old line and changes nothing, so it can run on every load.
void HearingFormData::_migrateLegacyWishes()
{
    static const QString kOldPantry = u"・パントリーがほしい"_s;
    static const QString kPantry = u"・パントリー・食品庫がほしい"_s;
    static const QString kIndependentKitchen = u"・独立型キッチンにしたい"_s;

    // The pantry option moved from storage to the kitchen and was renamed.
    if (const auto storage = withoutLine(wishStorage, kOldPantry)) {
        wishStorage = *storage;
        // Both names are searched without the bullet, so an option already in the kitchen text
        // under either name is not added twice.
        if (!wishKitchen.contains(u"パントリーがほしい") && !wishKitchen.contains(u"パントリー・食品庫がほしい"))
            wishKitchen = appendLine(wishKitchen, kPantry);
    }
    // Stands outside the condition because the kitchen text can hold the old name even when
    // storage does not.
    wishKitchen.replace(kOldPantry, kPantry);

    // The independent kitchen option moved from LDK to the kitchen.
    if (const auto ldk = withoutLine(wishLdk, kIndependentKitchen)) {
        wishLdk = *ldk;
        // The line leaves the LDK text in either case; it is added to the kitchen only if the
        // option is not there yet.
        if (!wishKitchen.contains(u"独立型キッチンにしたい"))
            wishKitchen = appendLine(wishKitchen, kIndependentKitchen);
    }
}

// The missing flag is tested first and wins over the same-as-current flag, so a customer without a
// plot gets an empty line even if a current address is stored.
QString HearingFormData::planSiteLineForLandLocation() const
{
    if (projectSiteMissing)
        return QString();
    return TextUtil::trimmed(projectSiteSameAsCurrent ? currentAddress : projectSite);
}
