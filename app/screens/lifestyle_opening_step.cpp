/*
 * Lays out the opening question from top to bottom: question, reassurance, examples and the answer
 * field. The field starts with the stored opening, and its edits go to the controller through
 * setOpening().
 */
#include "lifestyle_opening_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"
#include "widgets/app_text.h"
#include "widgets/input_text_edit.h"

#include <QLabel>

using namespace Qt::StringLiterals;

LifestyleOpeningStep::LifestyleOpeningStep(LifestyleIntroController &owner, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    QLabel *question = questionLabel(u"新しい住まいで、「こんな時間を過ごせたらうれしい」と思うのは、どんなときですか？"_s);
    addRow(question);
    addRow(AppText::label(u"今はぼんやりしたイメージでも大丈夫です。"_s, AppTypography::bodyLarge,
                          AppColors::onSurfaceVariant));
    addSpacing(4);
    addRow(examplesBlock(u"家族と映画を楽しむ／ひとりでゆっくり読書する／友人と食事を囲む"_s));
    addSpacing(kLineGap);
    InputTextEdit *field = answerField(u"lifestyle-opening"_s, controller().reflection().opening,
                                       u"思い浮かんだ言葉を、自由に書いてください"_s,
                                       [this](const QString &text) { controller().setOpening(text); });
    // The question's text is fixed, so linking it once is enough; no refresh callback is
    // registered here.
    labelField(question, field);
    addRow(field);
}
