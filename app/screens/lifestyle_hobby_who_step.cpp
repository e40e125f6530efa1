/*
 * Asks whose entry is being edited, with chips for the person, an optional nickname and a box for
 * a relative writing on their behalf. Each control starts from the entry and reports changes to
 * the controller, so nothing has to be collected when the user moves on.
 */
#include "lifestyle_hobby_who_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "theme/app_typography.h"
#include "widgets/app_text.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/form_section.h"
#include "widgets/input_text_edit.h"

#include <QLabel>

using namespace Qt::StringLiterals;

LifestyleHobbyWhoStep::LifestyleHobbyWhoStep(LifestyleIntroController &owner, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    // Used unchecked, so an entry has to be under edit when this step is created.
    const LifestyleHobby &entry = *controller().flow().editedHobby();
    addRow(questionLabel(u"どなたの趣味・好きなことですか？"_s));
    addSpacing(4);

    // A click on the chosen chip keeps it; any click is a choice.
    section()->choiceChips(
            u"person-chip-"_s, LifestyleFlow::personChoices(),
            [this, person = entry.person] {
                // Asks for the entry anew each time, because the choice may have changed since the
                // step was built. Once no entry is being edited the pointer is null, and the
                // person copied at construction answers instead.
                const LifestyleHobby *edited = controller().flow().editedHobby();
                return edited ? edited->person : person;
            },
            [this](const QString &choice) { controller().setHobbyPerson(choice); }, nextGap());

    addSpacing(kLineGap);
    QLabel *nicknameLabel = AppText::label(u"呼び名（任意）"_s, AppTypography::labelLarge);
    addRow(nicknameLabel);
    InputTextEdit *nickname = answerField(u"nickname-"_s + entry.id, entry.nickname, u"例：家族1、太郎"_s,
                                          [this](const QString &text) { controller().setHobbyNickname(text); },
                                          1, 4);
    labelField(nicknameLabel, nickname);
    addRow(nickname);

    auto *byFamily = new CheckboxListTile(u"ご家族が代わりに記入しています"_s);
    byFamily->setObjectName(u"lifestyle-by-family"_s);
    // Set before the signal is connected; the other way round, showing a stored true would already
    // call setHobbyByFamily as if the user had clicked.
    byFamily->setChecked(entry.byFamily);
    connect(byFamily, &QAbstractButton::toggled, this,
            [this](bool checked) { controller().setHobbyByFamily(checked); });
    addRow(byFamily);
}
