#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>

class InputTextEdit;

// Lets a multi-line field grow with its text between two numbers of visible
// lines: it starts `minLines` tall, follows the wrapped lines of the text up
// to `maxLines` and scrolls beyond. Owned by the field.
class POLANICA_APP_EXPORT TextEditLineRange final : public QObject
{
    Q_OBJECT

public:
    // `edit` must have been created with `minLines` visible lines.
    TextEditLineRange(InputTextEdit *edit, int minLines, int maxLines);
    Q_DISABLE_COPY_MOVE(TextEditLineRange)

    int minLines() const { return m_minLines; }
    int maxLines() const { return m_maxLines; }
    // The number of lines the field is tall now.
    int shownLines() const { return m_shownLines; }

private:
    void fit();

    QPointer<InputTextEdit> m_edit;
    const int m_minLines;
    const int m_maxLines;
    int m_shownLines;
};
