/*
 * Builds QLabel objects that take their font from a TextStyle and their colour through the
 * palette. The two paragraph builders start with an empty label and pass the text through
 * setParagraphText(), so a later replacement takes the same path as the first text. That function
 * picks the setter by the label's real class and renews the accessible name.
 */
#include "app_text.h"

#include "balanced_label.h"
#include "paragraph_label.h"
#include "text_label.h"

using namespace Qt::StringLiterals;

namespace {

void setTextColor(QLabel *label, QRgb color)
{
    // Works on a copy of the label's palette, so roles other than WindowText keep their colours.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppColors::color(color));
    label->setPalette(palette);
}

} // namespace

namespace AppText {

QLabel *label(const QString &text, const TextStyle &style, QRgb color, QWidget *parent)
{
    auto *result = new TextLabel(text, parent);
    result->setFont(AppTypography::font(style));
    result->setWordWrap(true);
    setTextColor(result, color);
    return result;
}

QLabel *heading(const QString &text, const TextStyle &style, QRgb color, QWidget *parent)
{
    auto *result = new BalancedLabel(text, parent);
    result->setFont(AppTypography::font(style));
    setTextColor(result, color);
    return result;
}

QLabel *paragraph(const QString &text, const TextStyle &style, QRgb color, QWidget *parent)
{
    // The line pitch is rounded to whole pixels: size 14 with line height 1.5 gives 21.
    auto *result = new ParagraphLabel(qRound(style.pixelSize * style.lineHeight), parent);
    result->setFont(AppTypography::font(style));
    setTextColor(result, color);
    setParagraphText(result, text);
    return result;
}

QLabel *selectableParagraph(const QString &text, const TextStyle &style, QRgb color, QWidget *parent)
{
    auto *result = new TextLabel(QString(), parent);
    result->setFont(AppTypography::font(style));
    result->setWordWrap(true);
    result->setLineHeight(qRound(style.pixelSize * style.lineHeight));
    result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    result->setCursor(Qt::IBeamCursor);
    setTextColor(result, color);
    setParagraphText(result, text);
    return result;
}

void setParagraphText(QLabel *label, const QString &text)
{
    // A label from selectableParagraph() is not a ParagraphLabel and takes the setText() branch.
    // `label` must not be null.
    if (auto *paragraph = qobject_cast<ParagraphLabel *>(label))
        paragraph->setParagraph(text);
    else
        label->setText(text);
    // The accessible text is the plain one.
    label->setAccessibleName(text);
}

} // namespace AppText
