#pragma once

#include "app_export.h"
#include "models/interview_step.h"
#include "widgets/page_scaffold.h"
#include "widgets/unsaved_work.h"

#include <QList>
#include <QIcon>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

class FormSection;
struct FileTypeGroup;
class HearingFormData;
class LabeledTextField;
class LifestyleReflectionCard;
class ProgressSpinner;

// The base of every input page of an interview. A page keeps its answers in
// a form value (BasicInfoForm, …) bound to its controls by FormSections, and
// says how the form is written into the record and which page follows; this
// base does the rest the same way on every page:
// - the centred column with the lifestyle card (when the page has one) and
//   the page's section cards;
// - "戻る" (and the back arrow) closes the page without copying;
// - the filled button copies the form into the record (_syncToData) and
//   pushes the page the router gives (nothing yet when it does not exist);
// - "一時保存してトップへ" copies, saves a draft under the page's step and goes
//   home (DraftSaveFlow); the page is busy meanwhile: its buttons are off
//   and the pointer shows the wait;
// - closing the program asks first while the form or the record hold
//   answers that no store has.
// Buttons are named `<prefix>-back`, `<prefix>-next` and `<prefix>-save-draft`.
class POLANICA_APP_EXPORT InterviewPage : public PageScaffold, public UnsavedWork
{
    Q_OBJECT

public:
    ~InterviewPage() override;
    Q_DISABLE_COPY_MOVE(InterviewPage)

    HearingFormData &record() const { return m_record; }
    const InterviewStep &step() const { return m_step; }
    bool isBusy() const { return m_busy; }

    bool hasUnsavedWork() const override;

Q_SIGNALS:
    void busyChanged(bool busy);

protected:
    InterviewPage(HearingFormData &record, const InterviewStep &step, const QString &title,
                  const QString &namePrefix, QWidget *parent = nullptr);

    // The form as the page holds it, written into `record` (the page's
    // "copying into the record"). FormPage writes its form; a page without
    // answers of its own (the confirmation) writes nothing.
    virtual void writeForm(HearingFormData &record) const;
    // The page the filled button opens, made by the router; nullptr while it
    // does not exist.
    virtual QWidget *nextPage() = 0;

    // The lifestyle card, collapsible, with its edit button; the form is
    // copied into the record before the lifestyle page opens. `open` shows it
    // open and not collapsible, with nothing copied first.
    LifestyleReflectionCard *addLifestyleCard(bool open = false);
    // A section card of the page's column holding a FormSection.
    FormSection *addSection(const QString &title, const QString &name);
    // The three buttons below the sections.
    void addFooter(const QString &nextCaption);
    void setNextCaption(const QString &caption);
    QPushButton *nextButton() const { return m_next; }

    // A two-line text field whose Enter moves on to the next field, as the
    // land pages ask most of their questions.
    static LabeledTextField *_field(FormSection *section, const QString &name, const QString &label, QString *value);

    // Asks for files of `types` and hands the chosen ones to `add`, then
    // brings the page in line; nothing when none are chosen or the page has
    // closed meanwhile.
    void pickFiles(const QList<FileTypeGroup> &types, std::function<void(const QStringList &)> add);

    // Brings every bound control in line with the form; runs after each edit.
    void refresh();

    // Copies the form into the record; no navigation.
    void _syncToData();
    // The filled button: copies and opens the next page.
    virtual void _goNext();
    void _saveDraftAndBackHome();
    void _goBack();

    // While busy the three buttons are off and the one whose action runs
    // (the filled one unless told) turns a spinner in place of its caption.
    enum class BusyButton { Next, SaveDraft };
    void setBusy(bool busy, BusyButton on = BusyButton::Next);

    void showEvent(QShowEvent *event) override;
    // The first field of the first section: the lifestyle card above it only
    // looks back.
    QWidget *firstFocus() const override;

private:
    HearingFormData &m_record;
    const InterviewStep &m_step;
    QString m_prefix;
    QList<FormSection *> m_sections;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_saveDraft = nullptr;
    ProgressSpinner *m_spinner = nullptr;
    // The button that shows the spinner, with the caption and icon it had.
    QPushButton *m_busyButton = nullptr;
    QString m_busyCaption;
    QIcon m_busyIcon;
    QString m_nextCaption;
    bool m_busy = false;
    bool m_sharedLabelsNamed = false;
};
