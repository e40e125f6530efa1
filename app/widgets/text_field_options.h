#pragma once

#include "text_input_filter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The kind of on-screen keyboard a text field asks for; on a desktop it only
// becomes the field's input-method hints.
enum class KeyboardType { Text, Multiline, Phone, Email, Number, NumberDecimal };

// What the Enter key of the keyboard does in a single-line field: Next moves
// to the next field; Done and Newline leave the focus where it is.
enum class TextInputAction { Next, Newline, Done };

// The optional settings of a LabeledTextField, in their documented order, so
// that pages can name only what they set:
//   {.keyboardType = KeyboardType::Phone, .autofillHints = {u"telephoneNumber"_s}}
struct TextFieldOptions
{
    // When absent: Text for a single line, Multiline otherwise.
    std::optional<KeyboardType> keyboardType;
    // Visible lines; 1 makes a single-line field.
    int maxLines = 1;
    QString hint;
    std::optional<TextInputAction> textInputAction;
    QList<TextInputFilter> inputFormatters;
    bool autocorrect = true;
    bool enableSuggestions = true;
    QStringList autofillHints;
    // Characters beyond it are refused; no counter is shown.
    std::optional<int> maxLength;
    QString helperText;
    // Shown under the field, in place of the helper text, when the filters
    // refuse what was typed; gone with the next accepted edit.
    QString refusedText;
};
