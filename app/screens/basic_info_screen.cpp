#include "basic_info_screen.h"

#include "draft_save_flow.h"
#include "interview_router.h"
#include "models/hearing_form_data.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_typography.h"
#include "utils/clock.h"
#include "utils/interview_changes.h"
#include "utils/text_util.h"
#include "widgets/app_buttons.h"
#include "widgets/app_text.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/labeled_text_field.h"
#include "widgets/lifestyle_reflection_card.h"
#include "widgets/navigation_stack.h"
#include "widgets/section_card.h"
#include "widgets/text_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFieldGap = 16;
constexpr int kTileGap = 4;
constexpr int kSectionGap = 24;
constexpr int kButtonGap = 12;
// The site note lines up with the texts of the switches above it.
constexpr int kNoteIndent = 56;
constexpr TextStyle kNoteStyle{13, 400, 1.4};

// Digits, ASCII and full-width plus and hyphen, and any white space,
// full-width space included.
const QRegularExpression &phoneCharacters()
{
    static const QRegularExpression pattern(u"[0-9+＋\\-－\\s]"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

BasicInfoScreen::BasicInfoScreen(HearingFormData &record, QWidget *parent)
    : PageScaffold(u"基本情報"_s, Margins::Input, parent)
    , m_record(record)
    , m_nameCtrl(new TextController(this))
    , m_furiganaCtrl(new TextController(this))
    , m_phoneCtrl(new TextController(this))
    , m_emailCtrl(new TextController(this))
    , m_postalCodeCtrl(new TextController(this))
    , m_currentAddressCtrl(new TextController(this))
    , m_siteCtrl(new TextController(this))
    , m_otherFamilyCtrl(new TextController(this))
{
    setObjectName(u"basicInfoScreen"_s);
    _initState();
    _build();
}

// The controllers are children of the page and go with it.
BasicInfoScreen::~BasicInfoScreen() = default;

const QList<DropdownItem> &BasicInfoScreen::spouseChoices()
{
    static const QList<DropdownItem> choices{
        {u""_s, u"選択してください"_s},
        {u"あり"_s, u"あり"_s},
        {u"なし"_s, u"なし"_s},
    };
    return choices;
}

const QList<DropdownItem> &BasicInfoScreen::countChoices()
{
    static const QList<DropdownItem> choices{
        {u"0"_s, u"0人"_s}, {u"1"_s, u"1人"_s}, {u"2"_s, u"2人"_s},
        {u"3"_s, u"3人"_s}, {u"4"_s, u"4人"_s}, {u"5"_s, u"5人"_s},
    };
    return choices;
}

void BasicInfoScreen::_initState()
{
    m_nameCtrl->setText(m_record.customerName);
    m_furiganaCtrl->setText(m_record.customerFurigana);
    m_phoneCtrl->setText(m_record.phone);
    m_emailCtrl->setText(m_record.email);
    m_postalCodeCtrl->setText(m_record.postalCode);
    m_currentAddressCtrl->setText(m_record.currentAddress);
    m_siteCtrl->setText(m_record.projectSite);
    m_otherFamilyCtrl->setText(m_record.otherFamilyNotes);

    // Both may be on in a stored record; the page shows that as it is.
    m_sameAsCurrentAddress = m_record.projectSiteSameAsCurrent;
    m_projectSiteMissing = m_record.projectSiteMissing;

    m_spouseStatus = _valueIfInChoices(m_record.spouseStatus, spouseChoices());
    m_childBoyCount = _valueIfInChoices(m_record.childBoyCount, countChoices());
    m_childGirlCount = _valueIfInChoices(m_record.childGirlCount, countChoices());
}

void BasicInfoScreen::_build()
{
    QVBoxLayout *layout = contentLayout();
    LifestyleReflectionCard::Options cardOptions;
    cardOptions.editButton = true;
    cardOptions.collapsible = true;
    cardOptions.step = kStep.toString();
    cardOptions.beforeOpening = [this] { _goNextSyncOnly(); };
    m_lifestyleCard = new LifestyleReflectionCard(m_record, std::move(cardOptions));
    layout->addWidget(m_lifestyleCard);

    auto *section = new SectionCard(u"お客様情報"_s, _buildCustomerSection());
    section->setObjectName(u"basic-customer-section"_s);
    layout->addWidget(section);
    layout->addSpacing(kSectionGap);
    layout->addWidget(_buildButtons());

    _refreshSiteRow();
}

QWidget *BasicInfoScreen::_buildCustomerSection()
{
    auto *form = new QWidget;
    form->setObjectName(u"basic-autofill-group"_s);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const auto textField = [form](const QString &objectName, const QString &label, TextController *controller,
                                  TextFieldOptions options) {
        // Enter on a single-line field goes on to the next one.
        if (options.maxLines == 1 && !options.textInputAction)
            options.textInputAction = TextInputAction::Next;
        auto *field = new LabeledTextField(label, controller, options, form);
        field->setObjectName(objectName);
        return field;
    };
    const auto dropdown = [form](const QString &objectName, const QString &label,
                                 const QList<DropdownItem> &items, const QString &value) {
        auto *field = new OutlineDropdownField(label, items, value, form);
        field->setObjectName(objectName);
        return field;
    };

    TextFieldOptions nameOptions;
    nameOptions.autofillHints = {u"name"_s};
    layout->addWidget(textField(u"basic-name"_s, u"お客様名"_s, m_nameCtrl, nameOptions));
    layout->addSpacing(kFieldGap);

    TextFieldOptions furiganaOptions;
    furiganaOptions.hint = u"例：ヤマダ タロウ"_s;
    layout->addWidget(textField(u"basic-furigana"_s, u"フリガナ"_s, m_furiganaCtrl, furiganaOptions));
    layout->addSpacing(kFieldGap);

    TextFieldOptions phoneOptions;
    phoneOptions.keyboardType = KeyboardType::Phone;
    phoneOptions.inputFormatters = {TextInputFilter::foldFullWidthDigits(), TextInputFilter::foldDashes(),
                                    TextInputFilter::allow(phoneCharacters())};
    phoneOptions.autofillHints = {u"telephoneNumber"_s};
    layout->addWidget(textField(u"basic-phone"_s, u"電話番号"_s, m_phoneCtrl, phoneOptions));
    layout->addSpacing(kFieldGap);

    TextFieldOptions emailOptions;
    emailOptions.keyboardType = KeyboardType::Email;
    emailOptions.autocorrect = false;
    emailOptions.enableSuggestions = false;
    emailOptions.autofillHints = {u"email"_s};
    layout->addWidget(textField(u"basic-email"_s, u"メールアドレス"_s, m_emailCtrl, emailOptions));
    layout->addSpacing(kFieldGap);

    TextFieldOptions postalOptions;
    postalOptions.keyboardType = KeyboardType::Number;
    postalOptions.hint = u"例：1234567（ハイフンなし）"_s;
    postalOptions.inputFormatters = {TextInputFilter::foldFullWidthDigits(), TextInputFilter::digitsOnly()};
    postalOptions.maxLength = 7;
    postalOptions.helperText = u"住所は下の欄に入力してください。インターネット接続は不要です。"_s;
    layout->addWidget(textField(u"basic-postal-code"_s, u"現住所 郵便番号"_s, m_postalCodeCtrl, postalOptions));
    layout->addSpacing(kFieldGap);

    layout->addWidget(textField(u"basic-current-address"_s, u"現住所"_s, m_currentAddressCtrl, {}));
    layout->addSpacing(kFieldGap - kTileGap);

    m_sameAsCurrentTile =
        new CheckboxListTile(u"計画地は現住所と同じ"_s, u"チェックすると計画地入力を省略します"_s, form);
    m_sameAsCurrentTile->setObjectName(u"basic-same-as-current"_s);
    connect(m_sameAsCurrentTile, &CheckboxListTile::clicked, this,
            &BasicInfoScreen::_onSameAsCurrentAddressClicked);
    layout->addWidget(m_sameAsCurrentTile);
    layout->addSpacing(kTileGap);

    m_siteMissingTile = new CheckboxListTile(u"計画地なし"_s, u"土地が未定の場合はこちらを選択"_s, form);
    m_siteMissingTile->setObjectName(u"basic-site-missing"_s);
    connect(m_siteMissingTile, &CheckboxListTile::clicked, this, &BasicInfoScreen::_onProjectSiteMissingClicked);
    layout->addWidget(m_siteMissingTile);
    layout->addSpacing(kTileGap);

    // Row 9: one of the two notes, or the site field when neither switch is on.
    m_siteNote = AppText::label(QString(), kNoteStyle, AppColors::onSurfaceVariant, form);
    m_siteNote->setObjectName(u"basic-site-note"_s);
    m_siteNote->setContentsMargins(kNoteIndent, 0, 0, 0);
    layout->addWidget(m_siteNote);
    TextFieldOptions siteOptions;
    siteOptions.hint = u"現住所と同じ場合は未記入でOK"_s;
    m_siteField = textField(u"basic-site"_s, u"計画地"_s, m_siteCtrl, siteOptions);
    // The note hangs below the switches; the field keeps a field's distance.
    m_siteField->setContentsMargins(0, kFieldGap - 2 * kTileGap, 0, 0);
    layout->addWidget(m_siteField);
    layout->addSpacing(kFieldGap);

    m_spouseField = dropdown(u"basic-spouse"_s, u"配偶者 有無"_s, spouseChoices(), m_spouseStatus);
    connect(m_spouseField, &OutlineDropdownField::changed, this, [this](const QString &value) {
        m_spouseStatus = value;
        m_spouseField->setValue(m_spouseStatus);
    });
    layout->addWidget(m_spouseField);
    layout->addSpacing(kFieldGap);

    m_boysField = dropdown(u"basic-boys"_s, u"子ども（男）人数"_s, countChoices(), m_childBoyCount);
    connect(m_boysField, &OutlineDropdownField::changed, this, [this](const QString &value) {
        m_childBoyCount = value;
        m_boysField->setValue(m_childBoyCount);
    });
    layout->addWidget(m_boysField);
    layout->addSpacing(kFieldGap);

    m_girlsField = dropdown(u"basic-girls"_s, u"子ども（女）人数"_s, countChoices(), m_childGirlCount);
    connect(m_girlsField, &OutlineDropdownField::changed, this, [this](const QString &value) {
        m_childGirlCount = value;
        m_girlsField->setValue(m_childGirlCount);
    });
    layout->addWidget(m_girlsField);
    layout->addSpacing(kFieldGap);

    TextFieldOptions otherFamilyOptions;
    otherFamilyOptions.maxLines = 3;
    otherFamilyOptions.hint = u"例：祖父母同居予定、2世帯住宅、同居予定の家族、ペットの有無・種類等"_s;
    // Enter breaks the line here.
    otherFamilyOptions.textInputAction = TextInputAction::Newline;
    layout->addWidget(
        textField(u"basic-other-family"_s, u"その他の家族構成（任意）"_s, m_otherFamilyCtrl, otherFamilyOptions));
    return form;
}

QWidget *BasicInfoScreen::_buildButtons()
{
    auto *buttons = new QWidget;
    buttons->setObjectName(u"basic-buttons"_s);
    auto *layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kButtonGap);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kButtonGap);
    m_backButton = AppButtons::outlined(u"戻る"_s, buttons);
    m_backButton->setObjectName(u"basic-back"_s);
    connect(m_backButton, &QPushButton::clicked, this, &BasicInfoScreen::_goBack);
    m_nextButton = AppButtons::filled(u"次へ"_s, buttons);
    m_nextButton->setObjectName(u"basic-next"_s);
    connect(m_nextButton, &QPushButton::clicked, this, &BasicInfoScreen::_goNext);
    row->addWidget(m_backButton, 1);
    row->addWidget(m_nextButton, 1);
    layout->addLayout(row);

    m_draftButton = AppButtons::outlined(u"一時保存してトップへ"_s, buttons);
    m_draftButton->setObjectName(u"basic-save-draft"_s);
    AppButtons::setIcon(m_draftButton, AppIcons::save);
    connect(m_draftButton, &QPushButton::clicked, this, &BasicInfoScreen::_saveDraftAndBackHome);
    layout->addWidget(m_draftButton);
    return buttons;
}

void BasicInfoScreen::_onSameAsCurrentAddressClicked(bool checked)
{
    m_sameAsCurrentAddress = checked;
    if (checked) {
        m_projectSiteMissing = false;
        m_siteCtrl->clear();
    }
    _refreshSiteRow();
}

void BasicInfoScreen::_onProjectSiteMissingClicked(bool checked)
{
    m_projectSiteMissing = checked;
    if (checked) {
        m_sameAsCurrentAddress = false;
        m_siteCtrl->clear();
    }
    _refreshSiteRow();
}

void BasicInfoScreen::_refreshSiteRow()
{
    m_sameAsCurrentTile->setChecked(m_sameAsCurrentAddress);
    m_siteMissingTile->setChecked(m_projectSiteMissing);

    QString note;
    if (m_projectSiteMissing)
        note = u"計画地は「なし」として扱います"_s;
    else if (m_sameAsCurrentAddress)
        note = u"計画地は「現住所と同じ」として扱います"_s;
    m_siteNote->setText(note);
    m_siteNote->setVisible(!note.isEmpty());
    m_siteField->setVisible(note.isEmpty());
}

QString BasicInfoScreen::_valueIfInChoices(const QString &value, const QList<DropdownItem> &choices)
{
    for (const DropdownItem &choice : choices) {
        if (choice.value == value)
            return value;
    }
    return choices.isEmpty() ? QString() : choices.first().value;
}

QString BasicInfoScreen::_todayString()
{
    const QDate today = Clock::current().nowLocal().date();
    return u"%1/%2/%3"_s.arg(today.year())
        .arg(today.month(), 2, 10, QLatin1Char('0'))
        .arg(today.day(), 2, 10, QLatin1Char('0'));
}

QString BasicInfoScreen::_buildFamilyStructure() const
{
    const QString spouse = m_spouseStatus.isEmpty() ? u"未選択"_s : m_spouseStatus;
    return u"配偶者: "_s + spouse + u" / 子ども: 男"_s + m_childBoyCount + u"人・女"_s + m_childGirlCount
        + u"人"_s;
}

void BasicInfoScreen::_syncInto(HearingFormData &target) const
{
    target.entryDate = _todayString();

    target.customerName = TextUtil::trimmed(m_nameCtrl->text());
    target.customerFurigana = TextUtil::trimmed(m_furiganaCtrl->text());
    target.phone = TextUtil::trimmed(m_phoneCtrl->text());
    target.email = TextUtil::trimmed(m_emailCtrl->text());
    target.postalCode = TextUtil::trimmed(m_postalCodeCtrl->text());
    target.currentAddress = TextUtil::trimmed(m_currentAddressCtrl->text());

    target.projectSiteSameAsCurrent = m_sameAsCurrentAddress;
    target.projectSiteMissing = m_projectSiteMissing;

    if (m_projectSiteMissing) {
        target.projectSite = u"なし"_s;
        target.projectSiteSameAsCurrent = false;
    } else if (m_sameAsCurrentAddress) {
        target.projectSite = target.currentAddress;
    } else {
        target.projectSite = TextUtil::trimmed(m_siteCtrl->text());
    }

    target.spouseStatus = m_spouseStatus;
    target.childBoyCount = m_childBoyCount;
    target.childGirlCount = m_childGirlCount;
    target.familyStructure = _buildFamilyStructure();
    target.otherFamilyNotes = TextUtil::trimmed(m_otherFamilyCtrl->text());
}

void BasicInfoScreen::_goNextSyncOnly()
{
    const std::string before = InterviewChanges::answersText(m_record);
    _syncInto(m_record);
    if (InterviewChanges::answersText(m_record) != before)
        InterviewChanges::markChanged(m_record);
}

bool BasicInfoScreen::hasUnsavedWork() const
{
    if (InterviewChanges::hasUnstoredChanges(m_record))
        return true;
    HearingFormData edited = m_record;
    _syncInto(edited);
    return InterviewChanges::answersText(edited) != InterviewChanges::answersText(m_record);
}

void BasicInfoScreen::_goNext()
{
    _goNextSyncOnly();
    NavigationStack *stack = NavigationStack::of(this);
    if (!stack)
        return;
    QWidget *next = m_projectSiteMissing ? InterviewRouter::landSearchPreference(m_record, true)
                                         : InterviewRouter::planOverview(m_record, false);
    // Until the next page exists, "次へ" only copies the controls.
    if (next)
        stack->push(next);
}

void BasicInfoScreen::_saveDraftAndBackHome()
{
    _goNextSyncOnly();
    DraftSaveFlow::saveAndGoHome(this, m_record, kStep.toString());
}

void BasicInfoScreen::_goBack()
{
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->close(this);
}
