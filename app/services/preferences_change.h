#pragma once

#include <QByteArray>

#include <utility>

// What PreferencesStore::update does with its key once the update's function
// has seen the stored value: leave it, write a new text, or remove the key.
class PreferencesChange final
{
public:
    enum class Kind { Keep, Write, Remove };

    static PreferencesChange keep() { return PreferencesChange(Kind::Keep, {}); }
    static PreferencesChange write(QByteArray value) { return PreferencesChange(Kind::Write, std::move(value)); }
    static PreferencesChange remove() { return PreferencesChange(Kind::Remove, {}); }

    Kind kind() const { return m_kind; }
    // The text to write (Kind::Write only).
    const QByteArray &value() const { return m_value; }

private:
    PreferencesChange(Kind kind, QByteArray value)
        : m_kind(kind)
        , m_value(std::move(value))
    {
    }

    Kind m_kind;
    QByteArray m_value;
};
