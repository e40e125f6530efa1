/*
 * Builds the card as a tree of child widgets and replaces that tree whole whenever the record is
 * to be read again. The constructor makes the outer layout and calls rebuild(), which deletes the
 * old card, reads the record through the stored reference and puts in a new one. The column inside
 * comes from buildContent(), which leaves its margins and its place to rebuild(). Only the open or
 * closed state of the two expandable sections outlives a rebuild, carried over in two flags.
 */
#include "lifestyle_reflection_card.h"

#include "models/hearing_form_data.h"
#include "theme/app_icons.h"
#include "utils/text_util.h"
#include "widgets/app_buttons.h"
#include "widgets/app_text.h"
#include "widgets/card.h"
#include "widgets/expansion_tile.h"
#include "widgets/list_tile.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Lies outside the card, as the bottom margin of the widget around it.
constexpr int kSpaceBelow = 20;
constexpr int kPadding = 20;
constexpr int kTilePaddingBottom = 16;
constexpr int kHeadingGap = 12;
constexpr int kLineGap = 8;

// The story reads as running text.
constexpr TextStyle kStory{AppTypography::bodyLarge.pixelSize, AppTypography::bodyLarge.weight, 1.7};

} // namespace

// Keeps a reference to the record, not a copy, so the record must outlive this widget. The outer
// layout has to exist before rebuild(), which adds the card to it.
LifestyleReflectionCard::LifestyleReflectionCard(HearingFormData &record, Options options, QWidget *parent)
    : QWidget(parent)
    , m_record(record)
    , m_options(std::move(options))
{
    setObjectName(u"lifestyleReflectionCard"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, kSpaceBelow);
    layout->setSpacing(0);
    rebuild();
}

LifestyleReflectionCard::~LifestyleReflectionCard() = default;

void LifestyleReflectionCard::rebuild()
{
    // Open sections stay open across a rebuild.
    if (m_tile)
        m_tileExpanded = m_tile->isExpanded();
    // A section that was not built leaves its flag alone: answers left open, then missing for one
    // rebuild for want of content, come back open.
    if (m_answers)
        m_answersExpanded = m_answers->isExpanded();
    // Takes the tiles inside with it, so both pointers are cleared at once; the next rebuild would
    // otherwise ask a deleted tile for its state. On the first call the card is null and nothing
    // is deleted.
    delete m_card;
    m_tile = nullptr;
    m_answers = nullptr;

    const LifestyleReflection &reflection = m_record.lifestyleReflection;
    // A story edited by hand counts as content even with no answers.
    const bool hasContent = reflection.hasAnswers() || reflection.hasEditedStory;

    m_card = new Card(this);
    m_card->setObjectName(u"lifestyleReflectionCardBody"_s);
    m_card->setAccessibleName(m_options.collapsible ? u"暮らしの振り返り"_s : u"新しい家での一日"_s);
    m_card->setColor(AppColors::color(AppColors::lifestyleCard));
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    QWidget *content = buildContent(hasContent);
    if (m_options.collapsible) {
        m_tile = new ExpansionTile(u"暮らしの振り返り"_s, m_card);
        m_tile->setObjectName(u"lifestyleReflectionTile"_s);
        m_tile->setSubtitle(hasContent ? u"最初に書いた想いを、家づくりの手がかりに"_s
                                       : u"楽しみな暮らしは、あとから追加できます"_s);
        // No top padding here, since the content follows the tile's own header.
        content->layout()->setContentsMargins(kPadding, 0, kPadding, kTilePaddingBottom);
        m_tile->setBody(content);
        m_tile->setExpanded(m_tileExpanded);
        cardLayout->addWidget(m_tile);
    } else {
        content->layout()->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
        cardLayout->addWidget(content);
    }
    layout()->addWidget(m_card);
}

// Returns a widget without a parent, which the caller must place. Spacing is zero and each
// optional part adds its own gap first, so a part left out leaves no hole. Also sets m_answers
// when it builds that section.
QWidget *LifestyleReflectionCard::buildContent(bool hasContent)
{
    const LifestyleReflection &reflection = m_record.lifestyleReflection;

    auto *content = new QWidget;
    content->setObjectName(u"lifestyleReflectionContent"_s);
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);

    // When collapsible, the tile's title stands in for this heading.
    if (!m_options.collapsible) {
        QLabel *heading = AppText::label(u"新しい家での一日"_s, AppTypography::titleLarge);
        heading->setObjectName(u"lifestyleReflectionHeading"_s);
        column->addWidget(heading);
        column->addSpacing(kHeadingGap);
    }

    const QString story = reflection.story();
    // Tested apart from hasContent, so a blank story shows the placeholder even when there are
    // answers.
    QLabel *storyLabel = AppText::paragraph(TextUtil::isBlank(story) ? u"楽しみな暮らしは、あとから追加できます。"_s : story,
                                            kStory);
    storyLabel->setObjectName(u"lifestyleReflectionStory"_s);
    column->addWidget(storyLabel);

    column->addSpacing(kLineGap);
    QLabel *note = AppText::label(u"今、思い描いている暮らしです。あとから変えて大丈夫です。"_s,
                                  AppTypography::bodyMedium, AppColors::onSurfaceVariant);
    note->setObjectName(u"lifestyleReflectionNote"_s);
    column->addWidget(note);

    if (reflection.isStale()) {
        column->addSpacing(kLineGap);
        QLabel *stale = AppText::label(u"回答が更新されています。振り返りの文章を見直してください。"_s,
                                       TextStyle{AppTypography::bodyMedium.pixelSize, 600,
                                                 AppTypography::bodyMedium.lineHeight},
                                       AppColors::tertiary);
        stale->setObjectName(u"lifestyleReflectionStale"_s);
        column->addWidget(stale);
    }

    if (!m_options.collapsible && hasContent) {
        m_answers = new ExpansionTile(u"回答・ご家族の好きなことを見る"_s);
        m_answers->setObjectName(u"lifestyleReflectionAnswers"_s);
        auto *rows = new QWidget;
        auto *rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(0);
        // The story and its notice rows are shown above already.
        const Rows answerRows = reflection.rows().mid(2);
        // With five rows, the last three are listed; with two or fewer, the section is empty.
        for (const Row &row : answerRows) {
            auto *tile = new ListTile(row.label, row.value);
            tile->setClickable(false);
            rowsLayout->addWidget(tile);
        }
        m_answers->setBody(rows);
        m_answers->setExpanded(m_answersExpanded);
        column->addSpacing(kLineGap);
        column->addWidget(m_answers);
    }

    if (m_options.editButton) {
        QPushButton *edit = AppButtons::text(hasContent ? u"暮らしの回答・文章を見直す"_s
                                                        : u"楽しみな暮らし・趣味を追加する"_s);
        edit->setObjectName(u"lifestyleReflectionEditButton"_s);
        AppButtons::setIcon(edit, AppIcons::edit);
        // The button goes with the old card on a rebuild, so the signal is connected anew for each
        // button.
        connect(edit, &QPushButton::clicked, this, &LifestyleReflectionCard::revisionRequested);
        column->addSpacing(kLineGap);
        column->addWidget(edit, 0, Qt::AlignLeft);
    }
    return content;
}
