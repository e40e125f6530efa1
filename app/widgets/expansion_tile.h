#pragma once

#include "app_export.h"

#include <QWidget>

class ExpansionTileHeader;

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

// A collapsible tile: a header row (title in bodyLarge, optional subtitle,
// chevron at the end that turns when open) and a body shown only while open.
// Starts closed.
class POLANICA_APP_EXPORT ExpansionTile final : public QWidget
{
    Q_OBJECT

public:
    explicit ExpansionTile(const QString &title, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ExpansionTile)

    QString title() const;
    void setTitle(const QString &title);
    QString subtitle() const;
    void setSubtitle(const QString &subtitle);

    // The content below the header; the tile takes ownership and deletes any
    // previous body.
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    ExpansionTileHeader *header() const { return m_header; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    ExpansionTileHeader *m_header;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    bool m_expanded = false;
};
