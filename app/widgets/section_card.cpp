/*
 * Stacks a heading label over one content widget inside a card; the label also stores the title
 * that title() returns.
 */
#include "section_card.h"

#include "app_text.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SectionCard::SectionCard(const QString &title, QWidget *child, QWidget *parent)
    : Card(parent)
    , m_title(AppText::heading(title, AppTypography::titleMedium))
    , m_child(child)
{
    setObjectName(u"sectionCard"_s);
    m_title->setObjectName(u"sectionCardTitle"_s);

    auto *layout = new QVBoxLayout(this);
    // The card's own margin already holds the 1 px border.
    layout->setContentsMargins(kPadding - 1, kPadding - 1, kPadding - 1, kPadding - 1);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addSpacing(kTitleGap);
    // The content is optional: with a null child the card shows its title alone, and child()
    // returns null.
    if (child)
        layout->addWidget(child);
}

QString SectionCard::title() const
{
    return m_title->text();
}
