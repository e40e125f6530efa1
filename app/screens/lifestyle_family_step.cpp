/*
 * Shows the family's entries as a snapshot: the constructor reads the controller's reflection once
 * and makes a card for each entry. The buttons change nothing here; they pass an entry's id to the
 * controller, whose signals make the lifestyle page replace this whole step with a new one. Widget
 * names carry the entry ids, so that an entry's controls can be found again after such a rebuild.
 */
#include "lifestyle_family_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_typography.h"
#include "utils/text_util.h"
#include "widgets/app_buttons.h"
#include "widgets/app_text.h"
#include "widgets/card.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LifestyleFamilyStep::LifestyleFamilyStep(LifestyleIntroController &owner, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    const LifestyleReflection &r = controller().reflection();
    addRow(questionLabel(u"ご家族それぞれの趣味や、好きなことを教えてください。"_s));
    addRow(AppText::label(
            u"新しい住まいで、これから楽しんでみたいことでも大丈夫です。ご本人の分だけでも、分かる範囲で構いません。"_s,
            AppTypography::bodyLarge, AppColors::onSurfaceVariant));
    addSpacing(kLineGap);

    for (const LifestyleHobby &entry : r.hobbies) {
        auto *card = new Card;
        card->setObjectName(u"hobby-card-"_s + entry.id);
        card->setAccessibleName(entry.label());
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(kCardPadding, 14, 10, 6);
        cardLayout->setSpacing(4);
        cardLayout->addWidget(AppText::label(entry.label(), AppTypography::titleMedium));
        if (entry.byFamily) {
            cardLayout->addWidget(
                    AppText::label(u"ご家族による記入"_s, AppTypography::labelMedium, AppColors::onSurfaceVariant));
        }
        // A hobby of nothing but blanks counts as missing: the card then shows a muted hint in its
        // place, and the buttons below get no description.
        const bool blankHobby = TextUtil::isBlank(entry.hobby);
        cardLayout->addWidget(AppText::label(blankHobby ? u"好きなことは、あとから追加できます"_s : entry.hobby,
                                             AppTypography::bodyLarge,
                                             blankHobby ? AppColors::onSurfaceVariant : AppColors::onSurface));
        // Left out when empty, without a hint, unlike the hobby above.
        if (!entry.enjoyment.isEmpty()) {
            cardLayout->addWidget(
                    AppText::label(entry.enjoyment, AppTypography::bodyMedium, AppColors::onSurfaceVariant));
        }
        // The stretch comes first in the row and takes the spare width, which pushes both buttons
        // to the right edge.
        auto *actions = row(4);
        actions->addStretch(1);
        // Each card has the same two buttons; their names say whose entry.
        const QString whose = entry.label();
        const QString description = blankHobby ? QString() : entry.hobby;
        QPushButton *edit = AppButtons::text(u"見直す"_s);
        // LifestyleIntroScreen::firstFocus looks this button up by name to put the focus back on
        // the entry just edited, so the prefix has to match there.
        edit->setObjectName(u"hobby-edit-"_s + entry.id);
        edit->setAccessibleName(u"%1の分を見直す"_s.arg(whose));
        edit->setAccessibleDescription(description);
        AppButtons::setIcon(edit, AppIcons::edit);
        // The id is captured by value. entry refers into the controller's list, which may change
        // or lose the element before or during the click, while the copied id stays usable.
        connect(edit, &QPushButton::clicked, this, [this, id = entry.id] { controller().editHobby(id); });
        QPushButton *remove = AppButtons::text(u"取り除く"_s);
        remove->setObjectName(u"hobby-remove-"_s + entry.id);
        remove->setAccessibleName(u"%1の分を取り除く"_s.arg(whose));
        remove->setAccessibleDescription(description);
        AppButtons::setIcon(remove, AppIcons::deleteOutlined);
        connect(remove, &QPushButton::clicked, this,
                [this, id = entry.id] { controller().removeHobby(id); });
        actions->addWidget(edit);
        actions->addWidget(remove);
        cardLayout->addLayout(actions);
        addRow(card);
    }

    // With no entry yet the caption offers the customer's own entry as well; from the first entry
    // on it speaks of further family members.
    QPushButton *add = AppButtons::outlined(r.hobbies.isEmpty() ? u"ご本人・家族の分を追加"_s : u"家族の分を追加"_s);
    add->setObjectName(u"lifestyle-add-hobby"_s);
    AppButtons::setIcon(add, AppIcons::add);
    connect(add, &QPushButton::clicked, &controller(), &LifestyleIntroController::addHobby);
    addSpacing(4);
    addRow(add);
}
