#pragma once

#include "app_export.h"
#include "widgets/outline_dropdown_field.h"
#include "widgets/page_scaffold.h"
#include "widgets/unsaved_work.h"

#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

class CheckboxListTile;
class HearingFormData;
class LabeledTextField;
class LifestyleReflectionCard;
class TextController;

// Basic information of an interview: the customer, the project site and the
// family. The controls are filled from the record once, when the page is
// created, and copied back only when the user moves on, saves a draft or
// opens the lifestyle page from the card; "戻る" drops the edits.
class POLANICA_APP_EXPORT BasicInfoScreen final : public PageScaffold, public UnsavedWork
{
    Q_OBJECT

public:
    static constexpr QStringView kStep = u"basic_info";

    // `record` is shared with the interview flow and must outlive the page.
    explicit BasicInfoScreen(HearingFormData &record, QWidget *parent = nullptr);
    ~BasicInfoScreen() override;
    Q_DISABLE_COPY_MOVE(BasicInfoScreen)

    // Stored key and shown text of the spouse choices and of the number of
    // boys or girls.
    static const QList<DropdownItem> &spouseChoices();
    static const QList<DropdownItem> &countChoices();

    // Edits in the controls that differ from the record, or answers the
    // record got from this page or another that no store has yet.
    bool hasUnsavedWork() const override;

private:
    void _initState();
    void _build();
    QWidget *_buildCustomerSection();
    QWidget *_buildButtons();

    void _onSameAsCurrentAddressClicked(bool checked);
    void _onProjectSiteMissingClicked(bool checked);
    // Shows the switches and row 9 as the state says.
    void _refreshSiteRow();

    // `value` when it is the key of one of `choices`, else the first key.
    static QString _valueIfInChoices(const QString &value, const QList<DropdownItem> &choices);
    static QString _todayString();
    QString _buildFamilyStructure() const;

    // Copies the controls into `target`, as _goNextSyncOnly does into the record.
    void _syncInto(HearingFormData &target) const;
    void _goNextSyncOnly();
    void _goNext();
    void _saveDraftAndBackHome();
    void _goBack();

    HearingFormData &m_record;

    TextController *m_nameCtrl;
    TextController *m_furiganaCtrl;
    TextController *m_phoneCtrl;
    TextController *m_emailCtrl;
    TextController *m_postalCodeCtrl;
    TextController *m_currentAddressCtrl;
    TextController *m_siteCtrl;
    TextController *m_otherFamilyCtrl;
    bool m_sameAsCurrentAddress = false;
    bool m_projectSiteMissing = false;
    QString m_spouseStatus;
    QString m_childBoyCount;
    QString m_childGirlCount;

    LifestyleReflectionCard *m_lifestyleCard = nullptr;
    CheckboxListTile *m_sameAsCurrentTile = nullptr;
    CheckboxListTile *m_siteMissingTile = nullptr;
    QLabel *m_siteNote = nullptr;
    LabeledTextField *m_siteField = nullptr;
    OutlineDropdownField *m_spouseField = nullptr;
    OutlineDropdownField *m_boysField = nullptr;
    OutlineDropdownField *m_girlsField = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_draftButton = nullptr;
};
