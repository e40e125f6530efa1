#include "page_scaffold.h"

#include "app_bar.h"
#include "theme/app_spacing.h"

#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PageScaffold::PageScaffold(const QString &title, Margins margins, QWidget *parent)
    : QWidget(parent)
    , m_scrollArea(new QScrollArea(this))
{
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!title.isEmpty()) {
        m_appBar = new AppBar(title, this);
        layout->addWidget(m_appBar);
    }

    m_scrollArea->setObjectName(u"pageScrollArea"_s);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scrollArea, 1);

    // The column fills at least the visible height and keeps its content at
    // the top; the stretch below takes what is left.
    auto *canvas = new QWidget;
    canvas->setObjectName(u"pageCanvas"_s);
    auto *canvasLayout = new QVBoxLayout(canvas);
    canvasLayout->setContentsMargins(margins == Margins::Input ? AppSpacing::pagePadding()
                                                               : AppSpacing::pagePaddingNoKeyboard());
    canvasLayout->setSpacing(0);
    auto *column = new QWidget(canvas);
    column->setObjectName(u"pageContent"_s);
    m_contentLayout = new QVBoxLayout(column);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    canvasLayout->addWidget(column);
    canvasLayout->addStretch(1);
    m_scrollArea->setWidget(canvas);
}

PageScaffold::~PageScaffold() = default;
