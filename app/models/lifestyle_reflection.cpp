/*
 * Loads and saves the lifestyle answers and gives keyed access to three of them. Loading starts
 * from a default object, replaces its fields with what the forgiving readers return, and then
 * checks editingHobbyId against the hobbies that were loaded. Saving writes the same members back,
 * plus two version marks that loading does not look at. Keyed access goes through one key-to-field
 * mapping, which the suggestion and opening code relies on to fill answers and to clear them
 * again.
 */
#include "lifestyle_reflection.h"

#include "lifestyle_json.h"
#include "utils/text_util.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The field behind an answer key, or nullptr for any other key.
QString LifestyleReflection::*answerField(QStringView key)
{
    // A pointer to member lets answer() and setAnswer() share one mapping, so reading and writing
    // cannot disagree on a key. The opening has no key here.
    if (key == LifestyleReflection::kActivity)
        return &LifestyleReflection::activity;
    if (key == LifestyleReflection::kCompanions)
        return &LifestyleReflection::companions;
    if (key == LifestyleReflection::kValues)
        return &LifestyleReflection::values;
    return nullptr;
}

// Anything but an object reads as an empty object, so every field defaults.
const Json &objectOrEmpty(const Json &value)
{
    // Static because a reference to it is returned; a plain local would be gone before fromJson
    // reads from it.
    static const Json empty = Json::object();
    return value.is_object() ? value : empty;
}

OrderedStringSet stringSet(const Json &object, std::string_view key)
{
    OrderedStringSet set;
    const Json *value = JsonUtil::member(object, key);
    if (!value || !value->is_array())
        return set;
    for (const Json &element : *value) {
        // Other elements are skipped one by one: ["activity", 3, "values"] keeps the two texts.
        if (element.is_string())
            set.insert(JsonUtil::toQString(element.get_ref<const std::string &>()));
    }
    return set;
}

Json stringArray(const OrderedStringSet &set)
{
    Json array = Json::array();
    for (const QString &item : set)
        array.push_back(JsonUtil::toStd(item));
    return array;
}

} // namespace

LifestyleReflection LifestyleReflection::fromJson(const Json &value)
{
    const Json &map = objectOrEmpty(value);
    LifestyleReflection reflection;
    reflection.opening = LifestyleJson::text(map, "opening");
    reflection.activity = LifestyleJson::text(map, "activity");
    reflection.companions = LifestyleJson::text(map, "companions");
    reflection.values = LifestyleJson::text(map, "values");

    if (const Json *hobbies = JsonUtil::member(map, "hobbies"); hobbies && hobbies->is_array()) {
        // The index counts every element, so a legacy id names the same slot
        // however many of its neighbours were unreadable.
        qsizetype index = 0;
        for (const Json &element : *hobbies) {
            if (element.is_object())
                reflection.hobbies.append(LifestyleHobby::fromJson(element, index));
            // Counted outside the if: in [7, {}] the object gets "legacy-1", not "legacy-0".
            ++index;
        }
    }

    reflection.fromOpening = stringSet(map, "fromOpening");
    reflection.skipped = stringSet(map, "skipped");
    reflection.generatedStory = LifestyleJson::text(map, "generatedStory");
    reflection.editedStory = LifestyleJson::text(map, "editedStory");
    reflection.hasEditedStory = LifestyleJson::flag(map, "hasEditedStory");
    reflection.storySource = LifestyleJson::text(map, "storySource");
    reflection.started = LifestyleJson::flag(map, "started");
    // Integers out of range go to the nearest end, 9 to 5 and -1 to 0, while a missing or
    // non-integer value gives 0.
    reflection.step = LifestyleJson::clampedInt(map, "step", 0, 5);
    reflection.sessionId = LifestyleJson::text(map, "sessionId");
    reflection.editingHobbyId = LifestyleJson::text(map, "editingHobbyId");
    reflection.hobbyStep = LifestyleJson::clampedInt(map, "hobbyStep", 0, 2);

    // Must run after the hobbies are read. An id that matches no loaded hobby, for example because
    // its element was not an object, would otherwise stay as a reference to nothing. hobbyStep is
    // kept either way.
    const bool editedHobbyExists =
            std::any_of(reflection.hobbies.cbegin(), reflection.hobbies.cend(),
                        [&](const LifestyleHobby &hobby) { return hobby.id == reflection.editingHobbyId; });
    if (!editedHobbyExists)
        reflection.editingHobbyId.clear();
    return reflection;
}

Json LifestyleReflection::toJson() const
{
    Json hobbyArray = Json::array();
    for (const LifestyleHobby &hobby : hobbies)
        hobbyArray.push_back(hobby.toJson());

    Json json = Json::object();
    json["schemaVersion"] = 1;
    json["promptVersion"] = "20261026";
    json["opening"] = JsonUtil::toStd(opening);
    json["activity"] = JsonUtil::toStd(activity);
    json["companions"] = JsonUtil::toStd(companions);
    json["values"] = JsonUtil::toStd(values);
    json["hobbies"] = std::move(hobbyArray);
    json["fromOpening"] = stringArray(fromOpening);
    json["skipped"] = stringArray(skipped);
    json["generatedStory"] = JsonUtil::toStd(generatedStory);
    json["editedStory"] = JsonUtil::toStd(editedStory);
    json["hasEditedStory"] = hasEditedStory;
    json["storySource"] = JsonUtil::toStd(storySource);
    json["started"] = started;
    json["step"] = step;
    json["sessionId"] = JsonUtil::toStd(sessionId);
    json["editingHobbyId"] = JsonUtil::toStd(editingHobbyId);
    json["hobbyStep"] = hobbyStep;
    return json;
}

QString LifestyleReflection::answer(QStringView key) const
{
    const auto field = answerField(key);
    return field ? this->*field : QString();
}

void LifestyleReflection::setAnswer(QStringView key, const QString &value, bool inferred)
{
    if (const auto field = answerField(key))
        this->*field = value;
    // The recorded key lets setOpening blank this answer when the opening changes, and lets
    // generateStory leave out an activity or companions already told by the opening.
    if (inferred)
        fromOpening.insert(key.toString());
}

bool LifestyleReflection::hasAnswers() const
{
    if (!TextUtil::isBlank(opening) || !TextUtil::isBlank(activity)
        || !TextUtil::isBlank(companions) || !TextUtil::isBlank(values)) {
        return true;
    }
    return std::any_of(hobbies.cbegin(), hobbies.cend(),
                       [](const LifestyleHobby &hobby) { return hobby.hasAnswer(); });
}

bool LifestyleReflection::hasContent() const
{
    // The flag alone decides for an edited story, so it counts even when its text is empty or the
    // answers have been blanked since.
    return hasAnswers() || hasEditedStory;
}
