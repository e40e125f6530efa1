#pragma once

#include "app_export.h"
#include "attachment_list.h"
#include "models/choice.h"
#include "text_field_options.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
QT_END_NAMESPACE

class CheckboxListTile;
class LabeledTextField;
class OutlineDropdownField;

// The controls of one block of a form, each bound to a member of the page's
// form value: a control writes its member as the user changes it and emits
// edited(); refresh() sets only the controls whose member now differs (so a
// field being typed in, and an input method composing in it, are never
// touched) and shows or hides the rows that follow a rule.
//
//   section->text(u"basic-name"_s, u"お客様名"_s, &m_form.customerName);
//   section->showWhen(site, [this] { return m_form.siteRow() == BasicInfoForm::SiteRow::Field; });
//
// Controls stand one below the other, 16 apart (tiles of one group 4 apart).
class POLANICA_APP_EXPORT FormSection final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFieldGap = 16;
    static constexpr int kTileGap = 4;
    static constexpr int kChipGap = 8;

    explicit FormSection(QWidget *parent = nullptr);
    ~FormSection() override;
    Q_DISABLE_COPY_MOVE(FormSection)

    // A labelled text field on `*value`. Single-line fields move on to the
    // next field with Enter unless the options say otherwise.
    LabeledTextField *text(const QString &name, const QString &label, QString *value, TextFieldOptions options = {},
                           int gap = kFieldGap);

    // A dropdown on `*value`, showing `choices()` (asked again on every
    // refresh); `picked` runs after a pick has been written.
    OutlineDropdownField *dropdown(const QString &name, const QString &label, QString *value,
                                   std::function<ChoiceList()> choices, std::function<void()> picked = {});

    // A check box tile whose state is `checked()` and whose changes go to
    // `set` (which may apply the form's rules to other members too).
    CheckboxListTile *checkbox(const QString &name, const QString &title, const QString &subtitle,
                               std::function<bool()> checked, std::function<void(bool)> set);

    // Compact check box tiles, one per option, named `name` + "-" + index.
    QWidget *checkGroup(const QString &name, const QStringList &options,
                        std::function<bool(const QString &)> checked,
                        std::function<void(const QString &, bool)> set);

    // A row of radio buttons on `*value` ("" selects none; a click on the
    // selected one leaves it selected), or a column of compact ones.
    QWidget *radioRow(const QString &name, const QStringList &options, QString *value);
    QWidget *radioGroup(const QString &name, const QStringList &options, QString *value);

    // A text line; with `text`, its words are asked again on every refresh
    // and the line is hidden while they are empty.
    QLabel *line(const QString &name, const QString &fixed, const TextStyle &style,
                 QRgb color = AppColors::onSurface, int gap = kFieldGap);
    QLabel *line(const QString &name, std::function<QString()> text, const TextStyle &style,
                 QRgb color = AppColors::onSurface, int gap = kFieldGap);

    // The list of attached files `paths()` (asked again on every refresh);
    // a remove button hands its row's index to `remove`.
    AttachmentList *attachments(const QString &name, AttachmentList::RemoveButton removeButton,
                                std::function<QStringList()> paths, std::function<void(int)> remove);

    // A row of filter chips, one per choice, named `namePrefix` + choice:
    // each shows `selected(choice)`, and a click hands its choice to `toggle`.
    QWidget *filterChips(const QString &namePrefix, const QStringList &choices,
                         std::function<bool(const QString &)> selected, std::function<void(const QString &)> toggle,
                         int gap = kFieldGap);
    // A row of choice chips, one per choice, named `namePrefix` + choice, of
    // which the one of `value()` is chosen ("" none); any click is a choice,
    // the chosen chip's too, and goes to `choose`.
    QWidget *choiceChips(const QString &namePrefix, const QStringList &choices, std::function<QString()> value,
                         std::function<void(const QString &)> choose, int gap = kFieldGap);

    // Any other widget, `gap` below the one before.
    void add(QWidget *widget, int gap = kFieldGap, Qt::Alignment alignment = {});

    // `widget` shows only while `visible()` holds.
    void showWhen(QWidget *widget, std::function<bool()> visible);
    // Runs `update` on every refresh, for a control bound by hand.
    void onRefresh(std::function<void()> update);

    // Brings every control in line with the members.
    void refresh();

Q_SIGNALS:
    // The user changed a control; its member has been written.
    void edited();

private:
    struct Binding
    {
        std::function<void()> refresh;
    };

    void addRow(QWidget *widget, int gap, Qt::Alignment alignment = {});
    // A widget holding a row of chips kChipGap apart, ending in a stretch.
    QWidget *chipRow(const QString &namePrefix, const QStringList &choices,
                     const std::function<QAbstractButton *(const QString &)> &make);
    // Shows or hides a row with the gap above it, so hidden rows take no room.
    void setRowVisible(QWidget *widget, bool visible);
    QWidget *addRadios(const QString &name, const QStringList &options, QString *value, Qt::Orientation orientation);
    void notifyEdited();

    QVBoxLayout *m_layout;
    QList<Binding> m_bindings;
    // The gap above each row and the spacer that makes it.
    QHash<QWidget *, std::pair<QSpacerItem *, int>> m_gaps;
    bool m_refreshing = false;
    // The last question asked above: a fixed line or a text field's label,
    // which names the options that follow for a screen reader.
    QString m_question;
};
