#include "lifestyle_hobby_who_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "theme/app_typography.h"
#include "widgets/app_text.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/choice_chip.h"
#include "widgets/input_text_edit.h"
#include "widgets/radio_group.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LifestyleHobbyWhoStep::LifestyleHobbyWhoStep(LifestyleIntroController &owner, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    const LifestyleHobby &entry = *controller().flow().editedHobby();
    QVBoxLayout *layout = columnLayout();
    layout->addWidget(questionLabel(u"どなたの趣味・好きなことですか？"_s));
    layout->addSpacing(4);

    auto *chips = row(kLineGap);
    auto *group = new RadioGroup(this);
    for (const QString &choice : LifestyleFlow::personChoices()) {
        auto *chip = new ChoiceChip(choice);
        chip->setObjectName(u"person-chip-"_s + choice);
        group->addButton(chip, choice);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    layout->addLayout(chips);
    group->setValue(entry.person);
    // A click on the chosen chip keeps it; any click is a choice.
    for (const QString &choice : LifestyleFlow::personChoices()) {
        connect(group->button(choice), &QAbstractButton::clicked, this,
                [this, choice] { controller().setHobbyPerson(choice); });
    }
    onRefresh([this, group] {
        if (const LifestyleHobby *edited = controller().flow().editedHobby())
            group->setValue(edited->person);
    });

    layout->addSpacing(kLineGap);
    QLabel *nicknameLabel = AppText::label(u"呼び名（任意）"_s, AppTypography::labelLarge);
    layout->addWidget(nicknameLabel);
    InputTextEdit *nickname = answerField(u"nickname-"_s + entry.id, entry.nickname, u"例：家族1、太郎"_s,
                                          [this](const QString &text) { controller().setHobbyNickname(text); },
                                          1, 4);
    labelField(nicknameLabel, nickname);
    layout->addWidget(nickname);

    auto *byFamily = new CheckboxListTile(u"ご家族が代わりに記入しています"_s);
    byFamily->setObjectName(u"lifestyle-by-family"_s);
    byFamily->setChecked(entry.byFamily);
    connect(byFamily, &QAbstractButton::toggled, this,
            [this](bool checked) { controller().setHobbyByFamily(checked); });
    layout->addWidget(byFamily);
}
