#pragma once

#include <QList>
#include <QString>

// One entry of a choice list: the value stored in the record and the text
// shown for it.
struct Choice
{
    QString value;
    QString text;

    friend bool operator==(const Choice &, const Choice &) = default;
};

using ChoiceList = QList<Choice>;

namespace Choices {

// A list whose shown texts are its values.
ChoiceList plain(const QStringList &values);

// True when some entry of `choices` has exactly `value`.
bool contains(const ChoiceList &choices, const QString &value);

} // namespace Choices
