#pragma once

#include "lifestyle_step.h"

// The last sub-step of a family entry: how they would enjoy it in the new home.
class LifestyleHobbyEnjoymentStep final : public LifestyleStep
{
    Q_OBJECT

public:
    explicit LifestyleHobbyEnjoymentStep(LifestyleIntroController &controller, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LifestyleHobbyEnjoymentStep)
};
