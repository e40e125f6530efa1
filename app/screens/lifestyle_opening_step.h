#pragma once

#include "lifestyle_step.h"

// The opening question: the time the family looks forward to in the new home.
class LifestyleOpeningStep final : public LifestyleStep
{
    Q_OBJECT

public:
    explicit LifestyleOpeningStep(LifestyleIntroController &controller, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LifestyleOpeningStep)
};
