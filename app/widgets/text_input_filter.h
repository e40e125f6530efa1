#pragma once

#include "app_export.h"

#include <QRegularExpression>
#include <QString>

// A filter applied to every edit the user makes in a text field, before the
// field takes the new text: keep only some characters, refuse edits that
// leave a text of the wrong shape, or cap the length.
class POLANICA_APP_EXPORT TextInputFilter final
{
public:
    // The field's text after an edit, with the cursor position in it.
    struct Edit
    {
        QString text;
        qsizetype cursor = 0;
    };

    // Keeps the parts of the new text that match `pattern` and drops the rest
    // (for example "[0-9]" keeps ASCII digits only).
    static TextInputFilter allow(const QRegularExpression &pattern);
    // ASCII digits only.
    static TextInputFilter digitsOnly();
    // Turns full-width digits (what a Japanese input method gives by default)
    // into ASCII digits, and the full-width full stop "．" into "."; put it
    // before the filters that keep digits.
    static TextInputFilter foldFullWidthDigits();
    // Turns the dashes an input method may give for the hyphen key (long
    // vowel mark, minus sign, en dash, …) into the full-width hyphen-minus.
    static TextInputFilter foldDashes();
    // Refuses an edit whose whole new text does not match `pattern`; the text
    // stays as it was before the edit.
    static TextInputFilter acceptWhole(const QRegularExpression &pattern);
    // At most `maxCharacters` user-perceived characters: a longer paste is
    // cut, and typing into a full field changes nothing.
    static TextInputFilter maxLength(int maxCharacters);

    // The edit as this filter lets it through; `before` is the text before it.
    Edit apply(const QString &before, const Edit &edit) const;

    // User-perceived characters (grapheme clusters) of `text`.
    static qsizetype characterCount(const QString &text);

private:
    enum class Kind { Allow, AcceptWhole, MaxLength, FoldDigits, FoldDashes };

    TextInputFilter(Kind kind, QRegularExpression pattern, int maxCharacters);

    Kind m_kind;
    QRegularExpression m_pattern;
    int m_maxCharacters = 0;
};
