#pragma once

#include "app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;

// Keeps at most one of several buttons (radio tiles or choice chips)
// selected, each standing for a text value. The empty text means no
// selection. A toggleable group lets a click on the selected button clear it.
class POLANICA_APP_EXPORT RadioGroup final : public QObject
{
    Q_OBJECT

public:
    explicit RadioGroup(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(RadioGroup)

    void addButton(QAbstractButton *button, const QString &value);

    QString value() const { return m_value; }
    // Selects the button of `value`; any other text selects none.
    void setValue(const QString &value);

    bool isToggleable() const { return m_toggleable; }
    void setToggleable(bool toggleable) { m_toggleable = toggleable; }

    QAbstractButton *button(const QString &value) const;

Q_SIGNALS:
    // The user changed the selection; "" when it was cleared.
    void changed(const QString &value);

private:
    struct Entry
    {
        QPointer<QAbstractButton> button;
        QString value;
    };

    void onClicked(QAbstractButton *button);
    void sync();

    QList<Entry> m_entries;
    QString m_value;
    bool m_toggleable = false;
};
