/*
 * Measures each line of the message in the dialog's font and fits the dialog to the widest.
 */
#include "message_dialog_width.h"

#include "theme/app_typography.h"

#include <QFontMetrics>
#include <QStringList>

namespace {

constexpr int kMinWidth = 280;
constexpr int kMaxWidth = 560;
constexpr int kPadding = 24;
// Rounding of the text layout.
constexpr int kSlack = 4;

} // namespace

int messageDialogWidth(const QString &message)
{
    const QFontMetrics metrics(AppTypography::font(AppTypography::bodyMedium));
    int widest = 0;
    const QStringList lines = message.split(u'\n');
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // A widest line of 300 gives 300 + 48 + 4 = 352; an empty message gives 52, raised to 280.
    return qBound(kMinWidth, widest + 2 * kPadding + kSlack, kMaxWidth);
}
