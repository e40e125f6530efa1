#pragma once

#include <QString>

// The width of a dialog whose content is `message` in bodyMedium: as wide as
// its longest line, within the dialog's 280 to 560, so that a short sentence
// is not broken just before its last characters.
int messageDialogWidth(const QString &message);
