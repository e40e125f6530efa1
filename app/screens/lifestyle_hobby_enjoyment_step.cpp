/*
 * Asks how the entry being edited would be enjoyed, and passes each edit of the answer to the
 * controller, which holds the data. The step keeps no text of its own apart from what the field
 * shows.
 */
#include "lifestyle_hobby_enjoyment_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"
#include "widgets/app_text.h"
#include "widgets/input_text_edit.h"

#include <QLabel>

using namespace Qt::StringLiterals;

LifestyleHobbyEnjoymentStep::LifestyleHobbyEnjoymentStep(LifestyleIntroController &owner, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    // Needs an entry being edited, as the pointer is used unchecked.
    // LifestyleIntroScreen::_rebuildStep creates this step only after finding editedHobby() set.
    const LifestyleHobby &entry = *controller().flow().editedHobby();
    QLabel *question = questionLabel(controller().flow().enjoymentQuestion());
    addRow(question);
    // The earlier answer is repeated as a reminder, and skipped when the previous sub-step was
    // left empty.
    if (!entry.hobby.isEmpty()) {
        addRow(AppText::label(u"好きなこと："_s + entry.hobby, AppTypography::bodyLarge,
                              AppColors::onSurfaceVariant));
    }
    addSpacing(kLineGap);
    InputTextEdit *field = answerField(u"enjoyment-"_s + entry.id, entry.enjoyment, QString(),
                                       [this](const QString &text) { controller().setHobbyEnjoyment(text); });
    labelField(question, field);
    addRow(field);
    addRow(AppText::label(u"まだ決まっていなくても大丈夫です。"_s, AppTypography::bodyMedium,
                          AppColors::onSurfaceVariant));
}
