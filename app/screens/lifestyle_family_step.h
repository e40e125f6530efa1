#pragma once

#include "lifestyle_step.h"

// The family's entries as cards, each to review or remove, and the button that adds one.
class LifestyleFamilyStep final : public LifestyleStep
{
    Q_OBJECT

public:
    explicit LifestyleFamilyStep(LifestyleIntroController &controller, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LifestyleFamilyStep)
};
