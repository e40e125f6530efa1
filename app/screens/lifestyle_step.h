#pragma once

#include "theme/app_typography.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QLabel;
class QLayout;
class QVBoxLayout;
QT_END_NAMESPACE

class FormSection;
class InputTextEdit;
class LifestyleIntroController;

// One step of the lifestyle page, built from the controller's state when the
// step (or its structure) changes and thrown away at the next change. Its
// rows stand in a FormSection whose bindings hand the user's actions to the
// controller; what depends on typed text is brought in line by refresh()
// after every keystroke, never the fields themselves.
class LifestyleStep : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBlockGap = 16;
    static constexpr int kLineGap = 8;
    static constexpr int kCardPadding = 18;
    // Questions stand out from the texts around them.
    static constexpr TextStyle kQuestion{20, 700, 1.45};
    // Short bold lines: the heading of the earlier answer, the staleness notice.
    static constexpr TextStyle kEmphasis{15, 700, 1.4};
    // The story reads as a text of its own.
    static constexpr TextStyle kStory{18, 400, 1.7};

    ~LifestyleStep() override;
    Q_DISABLE_COPY_MOVE(LifestyleStep)

    // Brings the step's bindings in line after the answers changed.
    void refresh();

    // A widget whose children stand in a column `spacing` apart.
    static QWidget *column(QWidget *parent, int spacing, QVBoxLayout **layoutOut = nullptr);
    static QHBoxLayout *row(int spacing);
    static void setLabelText(QLabel *label, const QString &text);
    // The question or label above a field names it for assistive technology,
    // also as its labelled-by relation.
    static void labelField(QLabel *label, QWidget *field);

protected:
    LifestyleStep(LifestyleIntroController &controller, QWidget *parent);

    LifestyleIntroController &controller() const { return m_controller; }
    // The step's rows, bound to the controller.
    FormSection *section() const { return m_section; }
    // The next row of the step, kLineGap below the one before, and further
    // by what addSpacing() asked for since.
    void addRow(QWidget *widget, Qt::Alignment alignment = {});
    void addRow(QLayout *layout);
    void addSpacing(int extra) { m_extraGap += extra; }
    // The gap above the next row, for rows the section makes itself.
    int nextGap() { return kLineGap + std::exchange(m_extraGap, 0); }
    // Runs `refresh` now and after every keystroke.
    void onRefresh(std::function<void()> refresh);

    QLabel *questionLabel(const QString &text);
    // "例：" and the examples, then the note (the default one when empty).
    QWidget *examplesBlock(const QString &examples, const QString &note = QString(),
                           QLabel **examplesLabel = nullptr);
    // A multi-line answer field named `key` whose edits go to `changed`.
    InputTextEdit *answerField(const QString &key, const QString &text, const QString &hint,
                               std::function<void(const QString &)> changed, int minLines = 4, int maxLines = 7);
    // "最初に書いたこと" with what was taken over from it.
    QWidget *earlierCard();

private:
    LifestyleIntroController &m_controller;
    FormSection *m_section;
    int m_extraGap = 0;
};
