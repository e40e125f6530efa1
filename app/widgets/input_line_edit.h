#pragma once

#include "app_export.h"
#include "text_input_filter.h"

#include <QLineEdit>
#include <QList>

// The single-line editor of the text fields: applies the input filters to
// the user's edits (never to text set by the code), draws its hint in the
// hint style, and reports the kind of Enter key it wants.
class POLANICA_APP_EXPORT InputLineEdit final : public QLineEdit
{
    Q_OBJECT

public:
    explicit InputLineEdit(QWidget *parent = nullptr);
    ~InputLineEdit() override;
    Q_DISABLE_COPY_MOVE(InputLineEdit)

    void setFilters(const QList<TextInputFilter> &filters);
    const QList<TextInputFilter> &filters() const { return m_filters; }

    QString hint() const { return m_hint; }
    void setHint(const QString &hint);

    void setEnterKeyType(Qt::EnterKeyType type) { m_enterKeyType = type; }
    Qt::EnterKeyType enterKeyType() const { return m_enterKeyType; }

    // Sets the text as the code's own, past the filters.
    void setTextFromCode(const QString &text);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The input method's text being composed, shown but not yet the field's.
    QString preeditText() const { return m_preedit; }

Q_SIGNALS:
    // The filters refused an edit of the user's whole: the text stayed.
    void editRefused();

protected:
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    class FilterValidator;
    friend class FilterValidator;

    QList<TextInputFilter> m_filters;
    FilterValidator *m_validator;
    QString m_acceptedText;
    QString m_hint;
    Qt::EnterKeyType m_enterKeyType = Qt::EnterKeyDefault;
    bool m_settingFromCode = false;
    QString m_preedit;
};
