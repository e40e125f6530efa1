#pragma once

#include "lifestyle_step.h"

// The second sub-step of a family entry: what they like doing.
class LifestyleHobbyTextStep final : public LifestyleStep
{
    Q_OBJECT

public:
    explicit LifestyleHobbyTextStep(LifestyleIntroController &controller, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LifestyleHobbyTextStep)
};
