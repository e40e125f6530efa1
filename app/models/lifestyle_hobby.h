#pragma once

#include "utils/json.h"

#include <QString>

// One family member's hobby and how they want to enjoy it in the new house.
class LifestyleHobby
{
public:
    LifestyleHobby() = default;
    LifestyleHobby(QString id, QString person, QString nickname, QString hobby,
                   QString enjoyment, bool byFamily);

    // `index` is the element's position in the stored list; an entry without
    // an id becomes "legacy-<index>".
    static LifestyleHobby fromJson(const Json &map, qsizetype index);
    Json toJson() const;

    // Nickname, else person, else "ご家族" (each trimmed).
    QString label() const;
    // Hobby or enjoyment is not blank.
    bool hasAnswer() const;

    friend bool operator==(const LifestyleHobby &, const LifestyleHobby &) = default;

    QString id;
    QString person;
    QString nickname;
    QString hobby;
    QString enjoyment;
    bool byFamily = false;
};
