#pragma once

#include "app_export.h"
#include "text_controller.h"
#include "text_field_options.h"

#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

class InputLineEdit;
class InputTextEdit;

// A label line in labelLarge, 8 below it a filled, rounded text field bound
// to a controller that the page owns, and an optional helper line.
//
// The field has no label inside its border. A maximum length refuses extra
// characters without showing a counter. maxLines 1 makes a single-line field;
// more make a multi-line field that tall.
class POLANICA_APP_EXPORT LabeledTextField final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLabelGap = 8;

    LabeledTextField(const QString &label, TextController *controller, const TextFieldOptions &options = {},
                     QWidget *parent = nullptr);
    ~LabeledTextField() override;
    Q_DISABLE_COPY_MOVE(LabeledTextField)

    QString label() const;
    TextController *controller() const { return m_controller; }
    const TextFieldOptions &options() const { return m_options; }

    // The keyboard kind in effect: the given one, or the default for the
    // number of lines.
    KeyboardType keyboardType() const;
    bool isMultiline() const { return m_options.maxLines > 1; }

    // The editing widget: a QLineEdit, or a QPlainTextEdit when multi-line.
    QWidget *editor() const;

    // Input-method hints that stand for the keyboard type and the
    // autocorrection and suggestion flags.
    Qt::InputMethodHints inputMethodHintsForOptions() const;

Q_SIGNALS:
    // The user changed the text (not emitted for changes made through the
    // controller).
    void changed(const QString &text);
    // Enter in a single-line field.
    void submitted(const QString &text);

private:
    void onControllerChanged(const QString &text);
    void onUserEdited(const QString &text);
    void showRefused(bool refused);
    void focusNextField();
    Qt::EnterKeyType enterKeyType() const;

    QPointer<TextController> m_controller;
    TextFieldOptions m_options;
    QLabel *m_label;
    InputLineEdit *m_lineEdit = nullptr;
    InputTextEdit *m_textEdit = nullptr;
    QLabel *m_helper = nullptr;
    QLabel *m_refused = nullptr;
};
