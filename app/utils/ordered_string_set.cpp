/*
 * Searches the list before each append, so inserting a duplicate returns false and leaves the
 * first occurrence in its place.
 */
#include "ordered_string_set.h"

OrderedStringSet::OrderedStringSet(std::initializer_list<QString> items)
{
    for (const QString &item : items)
        insert(item);
}

bool OrderedStringSet::insert(const QString &item)
{
    if (m_items.contains(item))
        return false;
    m_items.append(item);
    return true;
}

bool OrderedStringSet::remove(const QString &item)
{
    return m_items.removeOne(item);
}
