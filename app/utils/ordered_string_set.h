/*
 * Wraps a single QStringList that holds both the members and their order, so lookups, insertions
 * and removals scan it from the start.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// A set of texts that remembers the order in which they were first inserted.
class OrderedStringSet
{
public:
    OrderedStringSet() = default;
    OrderedStringSet(std::initializer_list<QString> items);

    bool insert(const QString &item);
    bool remove(const QString &item);
    bool contains(const QString &item) const { return m_items.contains(item); }
    void clear() { m_items.clear(); }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QStringList &items() const { return m_items; }

    QStringList::const_iterator begin() const { return m_items.cbegin(); }
    QStringList::const_iterator end() const { return m_items.cend(); }

    // Order counts here: sets with the same texts inserted in a different order are not equal.
    friend bool operator==(const OrderedStringSet &, const OrderedStringSet &) = default;

private:
    QStringList m_items;
};
