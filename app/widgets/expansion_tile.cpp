/*
 * Stacks a clickable header above an optional body and keeps both in step with one expanded flag.
 * Clicks and outside callers go through setExpanded, which turns the header, shows or hides the
 * body and then emits the signal.
 */
#include "expansion_tile.h"

#include "expansion_tile_header.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ExpansionTile::ExpansionTile(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_header(new ExpansionTileHeader(title, this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(u"expansionTile"_s);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_header);
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
}

QString ExpansionTile::title() const
{
    return m_header->title();
}

void ExpansionTile::setTitle(const QString &title)
{
    m_header->setTitle(title);
}

QString ExpansionTile::subtitle() const
{
    return m_header->subtitle();
}

void ExpansionTile::setSubtitle(const QString &subtitle)
{
    m_header->setSubtitle(subtitle);
}

void ExpansionTile::setBody(QWidget *body)
{
    delete m_body;
    m_body = body;
    // Passing null just removes the old body.
    if (!body)
        return;
    m_layout->addWidget(body);
    // A body set while the tile is open appears at once; otherwise it waits hidden.
    body->setVisible(m_expanded);
}

void ExpansionTile::setExpanded(bool expanded)
{
    // An unchanged state emits nothing, so two-way connections cannot loop.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // A tile that is not on screen jumps to its final angle instead of animating.
    m_header->setOpen(expanded, isVisible());
    if (m_body)
        m_body->setVisible(expanded);
    Q_EMIT expandedChanged(expanded);
}
