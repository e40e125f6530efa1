/*
 * Builds one numbered question of the flow: the earlier opening if there is one, the question,
 * extras for steps 2 and 3, and the answer field. Texts that come from the flow are filled by
 * onRefresh() callbacks, and edits go back to the controller under the step's answer key.
 */
#include "lifestyle_question_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "utils/text_util.h"
#include "widgets/app_buttons.h"
#include "widgets/form_section.h"
#include "widgets/input_text_edit.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

LifestyleQuestionStep::LifestyleQuestionStep(LifestyleIntroController &owner, int step, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    const LifestyleReflection &r = controller().reflection();
    const QString key = LifestyleFlow::answerKeyForStep(step);
    // Decided once: the card at the top and the button at the bottom appear together or not at
    // all, and refresh() doesn't change that.
    const bool hasOpening = !TextUtil::isBlank(r.opening);

    if (hasOpening) {
        addRow(earlierCard());
        addSpacing(kLineGap);
    }
    // Starts empty; the onRefresh() callback below runs at once and fills it.
    QLabel *question = questionLabel(QString());
    addRow(question);
    const QString hint = step == 2 ? u"その他の相手や、補足があれば自由に"_s : u"短い言葉でも大丈夫です"_s;
    InputTextEdit *field = answerField(controller().answerFieldKey(step), r.answer(key), hint,
                                       [this, key](const QString &text) { controller().setAnswer(key, text); });
    onRefresh([this, question, field, step] {
        setLabelText(question, controller().flow().questionForStep(step));
        labelField(question, field);
    });

    if (step == 2) {
        addSpacing(4);
        section()->filterChips(
                u"lifestyle-chip-"_s, LifestyleFlow::companionChoices(),
                [this](const QString &choice) { return controller().flow().isCompanionSelected(choice); },
                [this](const QString &choice) { controller().toggleCompanion(choice); }, nextGap());
    }
    if (step == 3) {
        QLabel *examplesLabel = nullptr;
        QWidget *examples = examplesBlock(QString(), u"いくつあっても大丈夫です。例にないことでも自由に書いてください。"_s,
                                          &examplesLabel);
        // The prefix is repeated because this replaces the whole label text, including the prefix
        // examplesBlock() put there.
        onRefresh([this, examplesLabel] { setLabelText(examplesLabel, u"例："_s + controller().flow().valuesExamples()); });
        addRow(examples);
    }

    addSpacing(kLineGap);
    addRow(field);

    if (hasOpening) {
        QPushButton *useOpening = AppButtons::text(u"先ほどの回答を使って次へ"_s);
        useOpening->setObjectName(u"lifestyle-use-opening"_s);
        connect(useOpening, &QPushButton::clicked, &controller(), &LifestyleIntroController::useOpeningForAnswer);
        addRow(useOpening, Qt::AlignLeft);
    }
}
