#pragma once

#include "app_export.h"
#include "line_breaking.h"

#include <QFont>
#include <QList>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QPaintDevice;
class QTextLayout;
QT_END_NAMESPACE

// A plain text shaped once in a font, measured for LineBreaking and laid out
// in the lines it gives: what a label or a table cell draws its wrapped text
// with. "\n" breaks a paragraph.
class POLANICA_APP_EXPORT ShapedText final
{
public:
    ShapedText(const QString &text, const QFont &font, QPaintDevice *device = nullptr);
    ~ShapedText();
    Q_DISABLE_COPY_MOVE(ShapedText)

    const QString &text() const { return m_text; }
    const QFont &font() const { return m_font; }

    // The width of text[from, to) on an unbroken line, trailing white space
    // not counted.
    qreal measure(int from, int to) const;
    qreal unbrokenWidth() const { return m_unbrokenWidth; }
    // The widest stretch no line may break.
    qreal widestPiece() const { return m_widestPiece; }

    QList<LineBreaking::Line> breakLines(qreal width,
                                         LineBreaking::Filling filling = LineBreaking::Filling::ByPhrase) const;
    qreal balancedWidth(qreal width) const;

    // The layout holding `lines`, each as long as asked, at no position yet.
    QTextLayout &layOut(const QList<LineBreaking::Line> &lines) const;

private:
    QString m_text;
    QFont m_font;
    std::unique_ptr<QTextLayout> m_layout;
    QList<qreal> m_x;
    qreal m_unbrokenWidth = 0;
    qreal m_widestPiece = 0;
    mutable QList<LineBreaking::Line> m_laidOut;
    mutable bool m_laidOutValid = false;
};
