#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

// The text of one input field, owned by the page that shows the field. The
// page reads and writes the text here; the field shows it and writes the
// user's edits back. Input filters apply to the user's edits only, never to
// text set here.
class POLANICA_APP_EXPORT TextController final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit TextController(QObject *parent = nullptr);
    TextController(const QString &text, QObject *parent);
    Q_DISABLE_COPY_MOVE(TextController)

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText(QString()); }

Q_SIGNALS:
    // Every change, from the code or from the user.
    void textChanged(const QString &text);

private:
    QString m_text;
};
