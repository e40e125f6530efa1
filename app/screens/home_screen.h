#pragma once

#include "app_export.h"
#include "widgets/page_scaffold.h"

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

// The first and bottom page: starts a new interview, resumes one by the last
// four digits of the telephone number, or opens the saved answers.
class POLANICA_APP_EXPORT HomeScreen final : public PageScaffold
{
    Q_OBJECT

public:
    explicit HomeScreen(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(HomeScreen)

private:
    void startNewInterview();
    void resumeByPhone();
    void openSavedAnswers();

    QPushButton *m_startButton;
    QPushButton *m_resumeByPhoneButton;
    QPushButton *m_savedAnswersButton;
};
