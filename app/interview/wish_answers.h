#pragma once

#include "hearing_request_form_helper.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>

class HearingFormData;

// The ticked options and the free note of some wish categories, read from
// and written to the record in the wish text encoding. Shared by both wish
// pages.
class WishAnswers
{
public:
    // The label and hint of a category's note field.
    static QString noteLabel(const QString &key);
    static QString noteHint(const QString &key);

    // The answers of the categories `keys` (in that order) as stored.
    static WishAnswers fromRecord(const HearingFormData &record, const QStringList &keys);

    // Every category, encoded in its options' order, into its record field.
    void writeTo(HearingFormData &record) const;

    const QStringList &keys() const { return m_keys; }
    bool isSelected(const QString &key, const QString &option) const;
    void setSelected(const QString &key, const QString &option, bool on);
    // The note of `key`, for a binding: it stays valid as long as these
    // answers, whatever other notes are added.
    QString *note(const QString &key) { return &m_notes[key]; }

    friend bool operator==(const WishAnswers &, const WishAnswers &) = default;

private:
    QStringList m_keys;
    QHash<QString, OrderedStringSet> m_selected;
    // Node-based: a note's address never moves (a QHash moves its values when it grows).
    std::map<QString, QString> m_notes;
};
