/*
 * Lays out a record as a column of read-only cards, all built in the constructor.
 * HearingSummaryRows turns the record into titled blocks, rowTile() makes each row a label above
 * its value, and a SectionCard wraps each block. The rows' texts are taken once, so showing later
 * changes to the record takes a new summary.
 */
#include "hearing_form_summary.h"

#include "app_text.h"
#include "models/hearing_form_data.h"
#include "models/hearing_summary_rows.h"
#include "section_card.h"
#include "widgets/lifestyle_reflection_card.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBlockGap = 16;
constexpr int kRowGap = 12;
constexpr TextStyle kLabelStyle{12, 500, 1.3};
constexpr TextStyle kValueStyle{16, 400, 1.45};

// `index` counts within one block, and the label and value carry the same object names in every
// tile. To find one value, go through its block first: the third row of the second block is
// summaryRow-2 inside summaryBlock-1.
QWidget *rowTile(const Row &row, int index, QWidget *parent)
{
    auto *tile = new QWidget(parent);
    tile->setObjectName(u"summaryRow-%1"_s.arg(index));
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QLabel *label = AppText::label(row.label, kLabelStyle, AppColors::onSurfaceVariant, tile);
    label->setObjectName(u"summaryLabel"_s);
    // Only the empty text is unanswered; white space is an answer.
    const bool unanswered = row.value.isEmpty();
    QLabel *value = AppText::label(unanswered ? QString::fromUtf16(kUnansweredText) : row.value, kValueStyle,
                                   unanswered ? AppColors::onSurfaceVariant : AppColors::onSurface, tile);
    value->setObjectName(u"summaryValue"_s);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setCursor(Qt::IBeamCursor);
    // A screen reader gets the question as the name and the answer as the description, so the
    // value makes sense when it is reached without its label.
    value->setAccessibleName(row.label);
    value->setAccessibleDescription(unanswered ? QString::fromUtf16(kUnansweredText) : row.value);
    if (unanswered) {
        // Starts from the font the label already has, so only the slant changes.
        QFont italic = value->font();
        italic.setItalic(true);
        value->setFont(italic);
    }
    label->setBuddy(value);
    layout->addWidget(label);
    layout->addWidget(value);
    return tile;
}

} // namespace

HearingFormSummary::HearingFormSummary(const HearingFormData &record, bool showLifestyleCard, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"hearingFormSummary"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kBlockGap);

    const LifestyleReflection &reflection = record.lifestyleReflection;
    // Either condition is enough: a story edited by hand shows the card even with no answers. When
    // the caller turns the card off, neither counts.
    if (showLifestyleCard && (reflection.hasAnswers() || reflection.hasEditedStory)) {
        LifestyleReflectionCard::Options options;
        // The card only reads the record; it never writes through this view.
        layout->addWidget(new LifestyleReflectionCard(const_cast<HearingFormData &>(record), options));
    }

    const QList<HearingSummaryRows::Block> blocks = HearingSummaryRows::build(record);
    // The blocks keep the order build() gave them, and their object names are numbered from 0 in
    // that order.
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(kRowGap);
        for (qsizetype i = 0; i < blocks.at(b).rows.size(); ++i)
            rows->addWidget(rowTile(blocks.at(b).rows.at(i), int(i), content));
        auto *card = new SectionCard(blocks.at(b).title, content);
        card->setObjectName(u"summaryBlock-%1"_s.arg(b));
        layout->addWidget(card);
    }
}
