#pragma once

#include <QString>
#include <QStringView>

// Text as the saved answers search compares it: full-width letters, digits
// and signs as their ASCII forms, half-width katakana as full-width, katakana
// as hiragana, Latin letters in lower case; so "ﾔﾏﾀﾞ", "ヤマダ" and "やまだ"
// find each other, and so do "０９０" and "090".
namespace SearchText {

QString fold(QStringView text);
// The ASCII digits of `text` after folding (for telephone numbers typed with
// any separators, in any width).
QString digits(QStringView text);

// Whether `query` (already folded) finds `entry` (folded): every word of the
// query, split at white space, is in the entry text; a word of digits alone
// is also looked for in `entryDigits`.
bool matches(QStringView foldedEntry, QStringView entryDigits, QStringView foldedQuery);

} // namespace SearchText
