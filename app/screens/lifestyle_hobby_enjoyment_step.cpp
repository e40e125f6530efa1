#include "lifestyle_hobby_enjoyment_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"
#include "widgets/app_text.h"
#include "widgets/input_text_edit.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LifestyleHobbyEnjoymentStep::LifestyleHobbyEnjoymentStep(LifestyleIntroController &owner, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    const LifestyleHobby &entry = *controller().flow().editedHobby();
    QVBoxLayout *layout = columnLayout();
    QLabel *question = questionLabel(controller().flow().enjoymentQuestion());
    layout->addWidget(question);
    if (!entry.hobby.isEmpty()) {
        layout->addWidget(AppText::label(u"好きなこと："_s + entry.hobby, AppTypography::bodyLarge,
                                         AppColors::onSurfaceVariant));
    }
    layout->addSpacing(kLineGap);
    InputTextEdit *field = answerField(u"enjoyment-"_s + entry.id, entry.enjoyment, QString(),
                                       [this](const QString &text) { controller().setHobbyEnjoyment(text); });
    labelField(question, field);
    layout->addWidget(field);
    layout->addWidget(AppText::label(u"まだ決まっていなくても大丈夫です。"_s, AppTypography::bodyMedium,
                                     AppColors::onSurfaceVariant));
}
