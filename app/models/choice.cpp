/*
 * Builds choice lists from bare strings and finds a stored value by exact, linear comparison, with
 * the shown texts left out of it.
 */
#include "choice.h"

namespace Choices {

ChoiceList plain(const QStringList &values)
{
    ChoiceList list;
    list.reserve(values.size());
    for (const QString &value : values)
        list.append({value, value});
    return list;
}

bool contains(const ChoiceList &choices, const QString &value)
{
    for (const Choice &choice : choices) {
        if (choice.value == value)
            return true;
    }
    return false;
}

} // namespace Choices
