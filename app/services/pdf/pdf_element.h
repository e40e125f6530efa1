#pragma once

#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <memory>

class PdfCanvas;

// One piece of the document body, as wide as the content area. Lengths are in
// points.
class PdfElement
{
public:
    enum class Kind { Title, HeaderBox, Band, Card, ReviewBox, MemoBox };

    PdfElement() = default;
    virtual ~PdfElement() = default;
    Q_DISABLE_COPY_MOVE(PdfElement)

    virtual Kind kind() const = 0;
    // What the element shows first: the title, the band's title, the label of
    // the first row of a box.
    virtual QString caption() const = 0;
    virtual qreal height() const = 0;
    virtual void paint(PdfCanvas &canvas, QPointF topLeft) const = 0;

    // Cuts off and returns a leading part of at most `maxHeight`; this element
    // keeps the rest. nullptr when the element cannot be cut there.
    virtual std::unique_ptr<PdfElement> splitOff(qreal maxHeight)
    {
        Q_UNUSED(maxHeight);
        return nullptr;
    }
    // The height of the smallest leading part splitOff() can cut off; the
    // whole height for an element that cannot be cut.
    virtual qreal firstPartHeight() const { return height(); }
};
