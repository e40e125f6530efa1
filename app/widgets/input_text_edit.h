#pragma once

#include "app_export.h"
#include "text_input_filter.h"

#include <QList>
#include <QPlainTextEdit>

// The multi-line editor of the text fields: as tall as its number of visible
// lines (scrolling beyond), with the same filters, hint and Enter-key kind as
// the single-line editor.
class POLANICA_APP_EXPORT InputTextEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit InputTextEdit(int visibleLines, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(InputTextEdit)

    void setFilters(const QList<TextInputFilter> &filters);

    QString hint() const { return m_hint; }
    void setHint(const QString &hint);

    void setEnterKeyType(Qt::EnterKeyType type) { m_enterKeyType = type; }
    // Enter goes on to the next field instead of breaking the line (Shift
    // with Enter still breaks it).
    void setEnterMovesOn(bool movesOn) { m_enterMovesOn = movesOn; }
    Qt::EnterKeyType enterKeyType() const { return m_enterKeyType; }

    int visibleLines() const { return m_visibleLines; }
    // The height of one line of text, and of the whole editor showing
    // `lines` whole lines.
    int lineHeight() const;
    int heightForLines(int lines) const;

    void setTextFromCode(const QString &text);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // The input method's text being composed, shown but not yet the field's.
    QString preeditText() const { return m_preedit; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user changed the text (after the filters).
    void textEdited(const QString &text);
    // The filters refused an edit of the user's whole: the text stayed.
    void editRefused();
    // Enter in an editor whose Enter moves on.
    void enterPressed();
    // The editor has taken the height of its visible lines again (after a
    // change of font or style).
    void heightFitted();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void onContentsChanged();
    void updateHeight();
    void scheduleHeightUpdate();

    QList<TextInputFilter> m_filters;
    QString m_acceptedText;
    QString m_hint;
    QString m_preedit;
    Qt::EnterKeyType m_enterKeyType = Qt::EnterKeyReturn;
    int m_visibleLines;
    bool m_settingFromCode = false;
    bool m_heightUpdateScheduled = false;
    bool m_enterMovesOn = false;
    // Border and padding around the viewport, once measured.
    int m_chrome = -1;
};
