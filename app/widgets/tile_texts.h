#pragma once

#include <QString>
#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QBoxLayout;
class QLabel;
class QVBoxLayout;
QT_END_NAMESPACE

// The title and optional subtitle stacked at the text side of a clickable
// tile row. Clicks pass through the labels to the row, and the row's own text
// and accessible name follow the title (its accessible description the
// subtitle) so keyboard and screen-reader users meet the same words.
class TileTexts final
{
public:
    TileTexts(QAbstractButton *row, const QString &title, const QString &titleName, const QString &subtitleName);
    Q_DISABLE_COPY_MOVE(TileTexts)

    // Hands the stacked labels to `rowLayout`, which takes them over.
    void addTo(QBoxLayout *rowLayout, int stretch);

    QString title() const;
    void setTitle(const QString &title);
    QString subtitle() const;
    // An empty subtitle hides its label.
    void setSubtitle(const QString &subtitle);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

private:
    QAbstractButton *m_row;
    QLabel *m_title;
    QLabel *m_subtitle;
    QVBoxLayout *m_column;
};
