#pragma once

#include "lifestyle_step.h"

// The first sub-step of a family entry: whose it is, a nickname, and whether the family writes it.
class LifestyleHobbyWhoStep final : public LifestyleStep
{
    Q_OBJECT

public:
    explicit LifestyleHobbyWhoStep(LifestyleIntroController &controller, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LifestyleHobbyWhoStep)
};
