/*
 * Converts a hobby entry to and from JSON through the forgiving LifestyleJson readers, so a
 * mistyped member becomes empty text or false rather than an error, and decides how the entry is
 * named and whether it counts as answered.
 */
#include "lifestyle_hobby.h"

#include "lifestyle_json.h"
#include "utils/text_util.h"

#include <utility>

using namespace Qt::StringLiterals;

LifestyleHobby::LifestyleHobby(QString id, QString person, QString nickname, QString hobby,
                               QString enjoyment, bool byFamily)
    : id(std::move(id))
    , person(std::move(person))
    , nickname(std::move(nickname))
    , hobby(std::move(hobby))
    , enjoyment(std::move(enjoyment))
    , byFamily(byFamily)
{
}

LifestyleHobby LifestyleHobby::fromJson(const Json &map, qsizetype index)
{
    QString storedId = LifestyleJson::text(map, "id");
    // Entries written before ids existed still need a stable handle for editing.
    if (storedId.isEmpty())
        storedId = u"legacy-"_s + QString::number(index);
    return LifestyleHobby(std::move(storedId),
                          LifestyleJson::text(map, "person"),
                          LifestyleJson::text(map, "nickname"),
                          LifestyleJson::text(map, "hobby"),
                          LifestyleJson::text(map, "enjoyment"),
                          LifestyleJson::flag(map, "byFamily"));
}

Json LifestyleHobby::toJson() const
{
    Json json = Json::object();
    // A filled-in id such as "legacy-2" is written like any other, so after one save the entry
    // keeps it even if it later sits at another position in the list.
    json["id"] = JsonUtil::toStd(id);
    json["person"] = JsonUtil::toStd(person);
    json["nickname"] = JsonUtil::toStd(nickname);
    json["hobby"] = JsonUtil::toStd(hobby);
    json["enjoyment"] = JsonUtil::toStd(enjoyment);
    json["byFamily"] = byFamily;
    return json;
}

QString LifestyleHobby::label() const
{
    if (QString name = TextUtil::trimmed(nickname); !name.isEmpty())
        return name;
    if (QString who = TextUtil::trimmed(person); !who.isEmpty())
        return who;
    return u"ご家族"_s;
}

bool LifestyleHobby::hasAnswer() const
{
    // A name or the byFamily mark alone does not count: an entry with only a nickname is left out
    // of the story, the rows and the signature.
    return !TextUtil::isBlank(hobby) || !TextUtil::isBlank(enjoyment);
}
