/*
 * Builds labels with a type style's font and a palette colour. The two paragraph builders also fix
 * the line height in pixels and pass their text to setParagraphText(), which serves both kinds: a
 * ParagraphLabel takes the plain string, a rich-text label takes escaped HTML.
 */
#include "app_text.h"

#include "balanced_label.h"
#include "paragraph_label.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr char kLineHeightProperty[] = "polanicaLineHeightPx";

void setTextColor(QLabel *label, QRgb color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppColors::color(color));
    label->setPalette(palette);
}

QString paragraphHtml(const QString &text, int lineHeightPx)
{
    // Escaping comes before the breaks are inserted, or the break tags would be shown as text.
    QString escaped = text.toHtmlEscaped();
    // The pair is replaced first, so "a\r\nb" gets one break and keeps no stray "\r".
    escaped.replace(u"\r\n"_s, u"<br>"_s);
    escaped.replace(u'\n', u"<br>"_s);
    // The text is filled in last, so a "%1" inside it is not taken for a placeholder.
    return u"<div style=\"line-height:%1px\">%2</div>"_s.arg(lineHeightPx).arg(escaped);
}

} // namespace

namespace AppText {

QLabel *label(const QString &text, const TextStyle &style, QRgb color, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setTextFormat(Qt::PlainText);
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
    auto *result = new ParagraphLabel(qRound(style.pixelSize * style.lineHeight), parent);
    result->setFont(AppTypography::font(style));
    setTextColor(result, color);
    setParagraphText(result, text);
    return result;
}

QLabel *selectableParagraph(const QString &text, const TextStyle &style, QRgb color, QWidget *parent)
{
    // Selection needs QLabel's own text control, and with it rich text for
    // the line height.
    auto *result = new QLabel(parent);
    result->setTextFormat(Qt::RichText);
    result->setFont(AppTypography::font(style));
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    result->setCursor(Qt::IBeamCursor);
    // Must be set before setParagraphText() runs, which reads it back for this text and later
    // ones; a pixel size of 14 with line height 1.5 stores 21.
    result->setProperty(kLineHeightProperty, qRound(style.pixelSize * style.lineHeight));
    setTextColor(result, color);
    setParagraphText(result, text);
    return result;
}

void setParagraphText(QLabel *label, const QString &text)
{
    if (auto *paragraph = qobject_cast<ParagraphLabel *>(label))
        paragraph->setParagraph(text);
    else
        label->setText(paragraphHtml(text, label->property(kLineHeightProperty).toInt()));
    // The accessible text is the plain one.
    label->setAccessibleName(text);
}

} // namespace AppText
