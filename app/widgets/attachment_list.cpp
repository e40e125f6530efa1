#include "attachment_list.h"

#include "app_buttons.h"
#include "app_text.h"
#include "labeled_text_field.h"
#include "text_controller.h"
#include "theme/app_icons.h"
#include "utils/file_path.h"

#include <QAbstractButton>
#include <QEvent>
#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr char kFullNameProperty[] = "_fullName";

} // namespace

AttachmentList::AttachmentList(RemoveButton remove, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_remove(remove)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    hide();
}

void AttachmentList::setComments(QStringList *comments, const QString &label)
{
    m_comments = comments;
    m_commentLabel = label;
    rebuild();
}

void AttachmentList::setPaths(const QStringList &paths)
{
    if (paths == m_paths && (m_layout->count() > 0 || paths.isEmpty()))
        return;
    m_paths = paths;
    rebuild();
}

void AttachmentList::rebuild()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        auto *row = new QWidget(this);
        row->setObjectName(u"attachment-%1"_s.arg(i));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        const QString name = FilePath::basename(m_paths.at(i));
        QLabel *label = AppText::label(name, AppTypography::bodyMedium, AppColors::onSurface, row);
        label->setObjectName(u"attachmentName"_s);
        label->setWordWrap(false);
        label->setToolTip(m_paths.at(i));
        label->setProperty(kFullNameProperty, name);
        label->setAccessibleName(name);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Elided whenever its own width changes: a new row's label gets its
        // width from the layout only after the list itself was laid out.
        label->installEventFilter(this);
        QAbstractButton *remove = nullptr;
        if (m_remove == RemoveButton::Text)
            remove = AppButtons::text(u"削除"_s, row);
        else
            remove = AppButtons::icon(AppIcons::close, u"削除"_s, row);
        remove->setObjectName(u"attachmentRemove"_s);
        remove->setAccessibleName(name + u" を削除"_s);
        // Asked for once the click is over: the removal rebuilds the rows,
        // and this button must not be deleted while it is still handling its
        // own click.
        connect(remove, &QAbstractButton::clicked, this, [this, i] {
            QMetaObject::invokeMethod(this, [this, i] { Q_EMIT removeRequested(int(i)); }, Qt::QueuedConnection);
        });
        layout->addWidget(label, 1);
        layout->addWidget(remove);
        m_layout->addWidget(row);
        if (m_comments && i < m_comments->size()) {
            auto *controller = new TextController(row);
            controller->setText(m_comments->at(i));
            auto *comment = new LabeledTextField(m_commentLabel, controller,
                                                 {.maxLines = 2, .textInputAction = TextInputAction::Newline}, this);
            comment->setObjectName(u"attachmentComment-%1"_s.arg(i));
            connect(controller, &TextController::textChanged, this, [this, i](const QString &text) {
                if (m_comments && i < m_comments->size())
                    (*m_comments)[i] = text;
            });
            m_layout->addWidget(comment);
            m_layout->addSpacing(8);
        }
    }
    // New widgets join the end of the window's Tab order, after the page's
    // buttons; put the rows' controls where they stand: after the last
    // control before the list in its parent's layout (the attach button).
    QWidget *previous = this;
    if (QLayout *around = parentWidget() ? parentWidget()->layout() : nullptr) {
        for (int i = around->indexOf(this) - 1; i >= 0 && previous == this; --i) {
            QWidget *before = around->itemAt(i)->widget();
            if (!before)
                continue;
            if (before->focusPolicy() & Qt::TabFocus)
                previous = before;
            for (QWidget *control : before->findChildren<QWidget *>()) {
                if (control->focusPolicy() & Qt::TabFocus)
                    previous = control;
            }
        }
    }
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget *item = m_layout->itemAt(i)->widget();
        if (!item)
            continue;
        for (QWidget *control : item->findChildren<QWidget *>()) {
            if (control->focusPolicy() & Qt::TabFocus) {
                QWidget::setTabOrder(previous, control);
                previous = control;
            }
        }
    }
    setVisible(!m_paths.isEmpty());
}

bool AttachmentList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (auto *label = qobject_cast<QLabel *>(watched); label && label->objectName() == u"attachmentName")
            elide(label);
    }
    return QWidget::eventFilter(watched, event);
}

void AttachmentList::elide(QLabel *label)
{
    // The start and the extension of a long name both stay readable.
    const QString full = label->property(kFullNameProperty).toString();
    label->setText(label->fontMetrics().elidedText(full, Qt::ElideMiddle, qMax(40, label->width())));
}
