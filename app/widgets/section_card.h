#pragma once

#include "app_export.h"
#include "card.h"

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

// A titled card around one block of a form: 18 of inner space, the title in
// titleMedium, 14 below it, then the content across the full width.
class POLANICA_APP_EXPORT SectionCard final : public Card
{
    Q_OBJECT

public:
    static constexpr int kPadding = 18;
    static constexpr int kTitleGap = 14;

    // Takes ownership of `child`.
    SectionCard(const QString &title, QWidget *child, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SectionCard)

    QString title() const;
    QWidget *child() const { return m_child; }

private:
    QLabel *m_title;
    QWidget *m_child;
};
