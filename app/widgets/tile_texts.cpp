/*
 * Builds the two stacked labels of a row and writes their words to the row button as well. The
 * constructor fills a column layout that belongs to no other layout until addTo() hands it over,
 * so addTo() is meant to be called once. After that the setters update label and button together,
 * and the getters read the labels.
 */
#include "tile_texts.h"

#include "app_text.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>

TileTexts::TileTexts(QAbstractButton *row, const QString &title, const QString &titleName,
                     const QString &subtitleName)
    : m_row(row)
    // Balanced, so that no line of an option ends with a character alone.
    , m_title(AppText::heading(title, AppTypography::bodyLarge, AppColors::onSurface, row))
    , m_subtitle(AppText::label(QString(), AppTypography::bodyMedium, AppColors::onSurfaceVariant, row))
    , m_column(new QVBoxLayout)
{
    m_row->setText(title);
    m_row->setAccessibleName(title);

    m_title->setObjectName(titleName);
    m_subtitle->setObjectName(subtitleName);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // There is no subtitle yet; setSubtitle() shows the label with the first text that is not
    // empty.
    m_subtitle->hide();

    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_title);
    m_column->addWidget(m_subtitle);
}

void TileTexts::addTo(QBoxLayout *rowLayout, int stretch)
{
    rowLayout->addLayout(m_column, stretch);
}

QString TileTexts::title() const
{
    return m_title->text();
}

void TileTexts::setTitle(const QString &title)
{
    m_title->setText(title);
    m_row->setText(title);
    m_row->setAccessibleName(title);
}

QString TileTexts::subtitle() const
{
    return m_subtitle->text();
}

void TileTexts::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_row->setAccessibleDescription(subtitle);
}
