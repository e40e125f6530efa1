#include "lifestyle_question_step.h"

#include "interview/lifestyle_intro_controller.h"
#include "utils/text_util.h"
#include "widgets/app_buttons.h"
#include "widgets/filter_chip.h"
#include "widgets/input_text_edit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LifestyleQuestionStep::LifestyleQuestionStep(LifestyleIntroController &owner, int step, QWidget *parent)
    : LifestyleStep(owner, parent)
{
    const LifestyleReflection &r = controller().reflection();
    const QString key = LifestyleFlow::answerKeyForStep(step);
    const bool hasOpening = !TextUtil::isBlank(r.opening);

    QVBoxLayout *layout = columnLayout();
    if (hasOpening) {
        layout->addWidget(earlierCard());
        layout->addSpacing(kLineGap);
    }
    QLabel *question = questionLabel(QString());
    layout->addWidget(question);
    const QString hint = step == 2 ? u"その他の相手や、補足があれば自由に"_s : u"短い言葉でも大丈夫です"_s;
    InputTextEdit *field = answerField(controller().answerFieldKey(step), r.answer(key), hint,
                                       [this, key](const QString &text) { controller().setAnswer(key, text); });
    onRefresh([this, question, field, step] {
        setLabelText(question, controller().flow().questionForStep(step));
        labelField(question, field);
    });

    if (step == 2) {
        auto *chips = row(kLineGap);
        for (const QString &choice : LifestyleFlow::companionChoices()) {
            auto *chip = new FilterChip(choice);
            chip->setObjectName(u"lifestyle-chip-"_s + choice);
            connect(chip, &QAbstractButton::clicked, this,
                    [this, choice] { controller().toggleCompanion(choice); });
            chips->addWidget(chip);
            onRefresh([this, chip, choice] {
                const QSignalBlocker blocker(chip);
                chip->setChecked(controller().flow().isCompanionSelected(choice));
            });
        }
        chips->addStretch(1);
        layout->addSpacing(4);
        layout->addLayout(chips);
    }
    if (step == 3) {
        QLabel *examplesLabel = nullptr;
        QWidget *examples = examplesBlock(QString(), u"いくつあっても大丈夫です。例にないことでも自由に書いてください。"_s,
                                          &examplesLabel);
        onRefresh([this, examplesLabel] { setLabelText(examplesLabel, u"例："_s + controller().flow().valuesExamples()); });
        layout->addWidget(examples);
    }

    layout->addSpacing(kLineGap);
    layout->addWidget(field);

    if (hasOpening) {
        QPushButton *useOpening = AppButtons::text(u"先ほどの回答を使って次へ"_s);
        useOpening->setObjectName(u"lifestyle-use-opening"_s);
        connect(useOpening, &QPushButton::clicked, &controller(), &LifestyleIntroController::useOpeningForAnswer);
        layout->addWidget(useOpening, 0, Qt::AlignLeft);
    }
}
