/*
 * Builds, once and in its constructor, the view of the generated story: the text itself, a notice
 * when it has fallen behind the answers, the buttons that decide what happens to it, and the rows
 * it came from. All of it is read from the controller's reflection at that moment, and no refresh
 * binding is registered here. The buttons connect straight to the controller, so the step holds no
 * state of its own, and a change shows once a new step is built.
 */
#include "lifestyle_story_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_typography.h"
#include "utils/text_util.h"
#include "widgets/app_buttons.h"
#include "widgets/app_text.h"
#include "widgets/card.h"
#include "widgets/expansion_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LifestyleStoryStep::LifestyleStoryStep(LifestyleIntroController &owner, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    // A reference into the controller, used only while the constructor runs. None of the
    // connections below keeps it.
    const LifestyleReflection &r = controller().reflection();
    addRow(questionLabel(u"新しい家での一日"_s));
    addRow(AppText::label(u"今、思い描いている暮らしです。あとから自由に変えられます。"_s,
                          AppTypography::bodyLarge, AppColors::onSurfaceVariant));
    // Used up by the next row: kLineGap 8 + 4 puts 12 above the story box, and the row after it is
    // back at 8.
    addSpacing(4);

    auto *box = new Card;
    box->setObjectName(u"lifestyle-story-box"_s);
    box->setAccessibleName(u"新しい家での一日"_s);
    box->setColor(AppColors::color(AppColors::lifestyleCard));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(20, 18, 20, 18);
    const QString story = r.story();
    // A blank story gives way to a hint in the muted colour, so that it does not read as the
    // customer's own text. The stored story stays blank.
    const bool blank = TextUtil::isBlank(story);
    QLabel *storyLabel = AppText::selectableParagraph(blank ? u"楽しみな暮らしは、あとから追加できます。"_s : story,
                                                      kStory, blank ? AppColors::onSurfaceVariant : AppColors::onSurface);
    storyLabel->setObjectName(u"lifestyle-story"_s);
    boxLayout->addWidget(storyLabel);
    addRow(box);
    addRow(AppText::label(u"設計や設備の実現が確定した内容ではありません。"_s, AppTypography::bodySmall,
                          AppColors::onSurfaceVariant));

    // Decided when the step is built. Pressing the button only calls keepStory(); nothing here
    // hides the notice afterwards.
    if (r.isStale()) {
        auto *notice = new Card;
        notice->setObjectName(u"lifestyle-stale-notice"_s);
        notice->setAccessibleName(u"回答が更新されています"_s);
        notice->setColor(AppColors::color(AppColors::secondaryContainer));
        auto *noticeLayout = new QHBoxLayout(notice);
        noticeLayout->setContentsMargins(kCardPadding, 6, 8, 6);
        noticeLayout->setSpacing(kLineGap);
        QLabel *stale = AppText::label(u"回答が更新されています。文章を見直してください。"_s, kEmphasis,
                                       AppColors::onSecondaryContainer);
        stale->setObjectName(u"lifestyle-stale"_s);
        noticeLayout->addWidget(stale, 1);
        QPushButton *keep = AppButtons::text(u"今の文章を残す"_s);
        keep->setObjectName(u"lifestyle-keep-story"_s);
        connect(keep, &QPushButton::clicked, &controller(), &LifestyleIntroController::keepStory);
        noticeLayout->addWidget(keep);
        addSpacing(4);
        addRow(notice);
    }

    auto *actions = row(4);
    QPushButton *edit = AppButtons::text(u"文章を直す"_s);
    edit->setObjectName(u"lifestyle-edit-story"_s);
    AppButtons::setIcon(edit, AppIcons::edit);
    connect(edit, &QPushButton::clicked, &controller(), &LifestyleIntroController::editStory);
    QPushButton *regenerate = AppButtons::text(u"回答から作り直す"_s);
    regenerate->setObjectName(u"lifestyle-regenerate"_s);
    AppButtons::setIcon(regenerate, AppIcons::refresh);
    connect(regenerate, &QPushButton::clicked, &controller(), &LifestyleIntroController::regenerate);
    QPushButton *review = AppButtons::text(u"回答を見直す"_s);
    review->setObjectName(u"lifestyle-review"_s);
    connect(review, &QPushButton::clicked, &controller(), &LifestyleIntroController::reviewAnswers);
    actions->addWidget(edit);
    actions->addWidget(regenerate);
    actions->addWidget(review);
    // Takes up the spare width, so the three buttons keep their own size at the left.
    actions->addStretch(1);
    addRow(actions);

    auto *tile = new ExpansionTile(u"整理した内容を確認する"_s);
    tile->setObjectName(u"lifestyle-rows"_s);
    QVBoxLayout *rowsLayout = nullptr;
    QWidget *rowsBody = column(nullptr, 10, &rowsLayout);
    rowsLayout->setContentsMargins(16, 4, 16, 8);
    const Rows rows = r.rows();
    // The first two rows are left out: of five rows, those at 2, 3 and 4 are shown. With two rows
    // or fewer the loop does not run and the tile opens on an empty body.
    for (qsizetype i = 2; i < rows.size(); ++i) {
        QVBoxLayout *entryLayout = nullptr;
        QWidget *entry = column(rowsBody, 2, &entryLayout);
        entryLayout->addWidget(AppText::label(rows.at(i).label, AppTypography::bodyLarge));
        entryLayout->addWidget(AppText::label(rows.at(i).value, AppTypography::bodyMedium, AppColors::onSurfaceVariant));
        rowsLayout->addWidget(entry);
    }
    tile->setBody(rowsBody);
    addSpacing(4);
    addRow(tile);
}
