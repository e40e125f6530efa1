#pragma once

#include "app_export.h"

#include <QString>
#include <QWidget>

class Card;
class ExpansionTile;
class HearingFormData;

// Shows the record's lifestyle story with its staleness notice, optionally the
// answer rows, and optionally a button that reopens the lifestyle page in
// return mode for the same record. Reads the record on every rebuild and
// changes nothing itself.
class POLANICA_APP_EXPORT LifestyleReflectionCard final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        bool editButton = false;
        bool collapsible = false;
    };

    LifestyleReflectionCard(HearingFormData &record, Options options, QWidget *parent = nullptr);
    ~LifestyleReflectionCard() override;
    Q_DISABLE_COPY_MOVE(LifestyleReflectionCard)

    // Re-reads the record.
    void rebuild();

Q_SIGNALS:
    // The edit button was pressed: the page the card sits on opens the
    // lifestyle page (it knows under which step) and rebuilds the card once
    // that page has closed.
    void revisionRequested();

private:
    QWidget *buildContent(bool hasContent);

    HearingFormData &m_record;
    Options m_options;
    Card *m_card = nullptr;
    ExpansionTile *m_tile = nullptr;
    ExpansionTile *m_answers = nullptr;
    bool m_tileExpanded = false;
    bool m_answersExpanded = false;
};
