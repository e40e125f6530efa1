#pragma once

#include <optional>

#include "app_export.h"
#include "widgets/page_scaffold.h"

#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QSpacerItem;
QT_END_NAMESPACE

class DraftHearing;
class DraftHearingStorage;
class LifestyleResumeCard;

// The first and bottom page: starts a new interview, resumes one by the last
// four digits of the telephone number, resumes the draft kept on this machine
// (the resume card), or opens the saved answers.
class POLANICA_APP_EXPORT HomeScreen final : public PageScaffold
{
    Q_OBJECT

public:
    explicit HomeScreen(QWidget *parent = nullptr);
    ~HomeScreen() override;
    Q_DISABLE_COPY_MOVE(HomeScreen)

    // The label of a step identifier; "入力途中" for any other text.
    static QString _stepLabel(const QString &step);

    LifestyleResumeCard *resumeCard() const { return m_resumeCard; }

    // Replaces the resume card by a new one, which loads the machine's draft
    // again.
    void rebuild();

protected:
    // Shown for the first time: the card reads the machine's draft. Shown
    // again (every page above it closed): the card reloads, so that it never
    // offers a draft that a page above replaced or removed.
    void showEvent(QShowEvent *event) override;
    // The window activated again while home is shown: the card reloads, so
    // that a draft another copy of the program saved or removed meanwhile
    // shows without a restart.
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startNewInterview();
    void _resumeByPhone();
    void resumeWithDigits(const QString &text);
    void chooseDraft(const QList<DraftHearing> &drafts, std::function<void(const DraftHearing *)> chosen);
    void openDraft(const DraftHearing &draft);
    void _openSavedAnswers();
    void _showErrorDialog(const QString &message, std::function<void()> closed = {});
    void _watchResumeCard();
    void _orderTabStops();
    // A window too short for the actions below the resume card (1024 x 600)
    // tightens the gaps above the start button and the house, so that every
    // action shows without scrolling; a taller one keeps the full sizes.
    void scheduleFit();
    void fitActions();
    void setCompact(bool compact);

    DraftHearingStorage &m_storage;
    QPushButton *m_startButton;
    QPushButton *m_resumeByPhoneButton;
    QPushButton *m_savedAnswersButton;
    LifestyleResumeCard *m_resumeCard = nullptr;
    QLabel *m_house = nullptr;
    // The gaps above the start button, top to bottom.
    QList<QSpacerItem *> m_headGaps;
    bool m_compact = false;
    bool m_fitScheduled = false;
    bool m_shownBefore = false;
    bool m_windowWasInactive = false;
    // The store's change mark when the card was read again on coming back
    // to the window; none before the first time.
    std::optional<quint64> m_cardMark;
};
