#pragma once

#include "lifestyle_step.h"

// Questions 1 to 3 (activity, companions with their chips, values), below the opening when there is one.
class LifestyleQuestionStep final : public LifestyleStep
{
    Q_OBJECT

public:
    LifestyleQuestionStep(LifestyleIntroController &controller, int step, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LifestyleQuestionStep)
};
