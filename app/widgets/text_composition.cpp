#include "text_composition.h"

#include "input_line_edit.h"
#include "input_text_edit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QWidget>

namespace {

TextComposition *s_instance = nullptr;

QString textOf(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const InputLineEdit *>(editor))
        return line->text();
    if (const auto *edit = qobject_cast<const InputTextEdit *>(editor))
        return edit->toPlainText();
    return QString();
}

} // namespace

void TextComposition::install()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (s_instance || !application)
        return;
    s_instance = new TextComposition(application);
    application->installEventFilter(s_instance);
}

QString TextComposition::preedit(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const InputLineEdit *>(editor))
        return line->preeditText();
    if (const auto *edit = qobject_cast<const InputTextEdit *>(editor))
        return edit->preeditText();
    return QString();
}

bool TextComposition::commit(QWidget *editor)
{
    const QString pending = preedit(editor);
    if (pending.isEmpty())
        return false;
    const QString before = textOf(editor);
    QInputMethod *inputMethod = QGuiApplication::inputMethod();
    // The platform's input method first, which may go on composing
    // otherwise: IBus and Fcitx commit on commit(), Windows' IME on reset()
    // (also for a field that has just lost the focus).
    if (QGuiApplication::focusObject() == editor)
        inputMethod->commit();
    if (!preedit(editor).isEmpty())
        inputMethod->reset();
    if (preedit(editor).isEmpty() && textOf(editor) != before)
        return true;
    // No input method committed it (none there, or it dropped it): the text
    // the field showed is the user's.
    QInputMethodEvent event;
    event.setCommitString(pending);
    QCoreApplication::sendEvent(editor, &event);
    return true;
}

void TextComposition::commitWithin(QWidget *root)
{
    if (!root)
        return;
    const QList<QWidget *> editors = root->findChildren<QWidget *>();
    for (QWidget *editor : editors) {
        if (qobject_cast<InputLineEdit *>(editor) || qobject_cast<InputTextEdit *>(editor))
            commit(editor);
    }
}

bool TextComposition::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::TouchBegin) && watched->isWidgetType()) {
        // The field with the focus is the one composing.
        QWidget *focused = QApplication::focusWidget();
        auto *target = static_cast<QWidget *>(watched);
        if (focused && focused != target && !focused->isAncestorOf(target) && !preedit(focused).isEmpty())
            commit(focused);
    }
    return QObject::eventFilter(watched, event);
}
