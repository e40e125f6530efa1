/*
 * Asks what the person of the edited entry likes doing, with examples above the field, and sends
 * the text to the controller as it changes. When the opening question was answered, a button
 * offers that answer for this entry too.
 */
#include "lifestyle_hobby_text_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"
#include "utils/text_util.h"
#include "widgets/app_buttons.h"
#include "widgets/app_text.h"
#include "widgets/input_text_edit.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

LifestyleHobbyTextStep::LifestyleHobbyTextStep(LifestyleIntroController &owner, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    // The pointer is used unchecked: this step may be created only while an entry is being edited,
    // which _rebuildStep makes sure of.
    const LifestyleHobby &entry = *controller().flow().editedHobby();
    QLabel *question = questionLabel(controller().flow().hobbyQuestion());
    addRow(question);
    addRow(AppText::label(u"これから楽しんでみたいことでも大丈夫です。"_s, AppTypography::bodyLarge,
                          AppColors::onSurfaceVariant));
    addSpacing(4);
    addRow(examplesBlock(u"読書／料理／ペットとの時間"_s,
                         u"趣味と呼べることでなくても大丈夫です。いくつでも書けます。"_s));
    addSpacing(kLineGap);
    InputTextEdit *field = answerField(u"hobby-"_s + entry.id, entry.hobby, QString(),
                                       [this](const QString &text) { controller().setHobbyText(text); });
    labelField(question, field);
    addRow(field);
    // An opening of blanks only gives nothing to reuse, so the button is not made. A click goes
    // straight to the controller; this step does not write to the field itself.
    if (!TextUtil::isBlank(controller().reflection().opening)) {
        QPushButton *useOpening = AppButtons::text(u"最初に書いたことを使う"_s);
        useOpening->setObjectName(u"lifestyle-use-opening"_s);
        connect(useOpening, &QPushButton::clicked, &controller(), &LifestyleIntroController::useOpeningForHobby);
        addRow(useOpening, Qt::AlignLeft);
    }
}
