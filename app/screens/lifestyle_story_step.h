#pragma once

#include "lifestyle_step.h"

// The story made of the answers, with its decisions (keep, edit, make again, review) and the rows it was made from.
class LifestyleStoryStep final : public LifestyleStep
{
    Q_OBJECT

public:
    explicit LifestyleStoryStep(LifestyleIntroController &controller, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LifestyleStoryStep)
};
