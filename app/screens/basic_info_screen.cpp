/*
 * Builds the form for the customer, the project site and the family, and picks the page that
 * follows. Text fields and dropdowns are bound by pointer to members of m_form, while the two site
 * switches read and set it through lambdas, so an edit lands in the form value first and reaches
 * the shared record only when the page is copied. The switches also steer the rest: the site row
 * follows the form's state, and nextPage reads one of them to choose the way on.
 */
#include "basic_info_screen.h"

#include "interview_router.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/form_section.h"
#include "widgets/labeled_text_field.h"

#include <QLabel>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Digits, ASCII and full-width plus and hyphen, and any white space,
// full-width space included; full-width digits and an input method's dashes
// become those first.
QList<TextInputFilter> phoneFilters()
{
    // The full-width space counts as \s only with the Unicode option. The pattern lists ASCII
    // digits alone, so the folding filters have to stand before it in the list, or full-width
    // digits would be lost.
    static const QRegularExpression characters(u"[0-9+＋\\-－\\s]"_s, QRegularExpression::UseUnicodePropertiesOption);
    return {TextInputFilter::foldFullWidthDigits(), TextInputFilter::foldDashes(), TextInputFilter::allow(characters)};
}

// The site note lines up with the texts of the switches above it.
constexpr int kNoteIndent = 56;
constexpr TextStyle kNoteStyle{13, 400, 1.4};
// The site field keeps a little more distance from the switches than a note.
constexpr int kSiteGap = 12;

} // namespace

BasicInfoScreen::BasicInfoScreen(HearingFormData &record, QWidget *parent)
    : FormPage(record, InterviewSteps::basicInfo, u"基本情報"_s, u"basic"_s, parent)
{
    setObjectName(u"basicInfoScreen"_s);
    addLifestyleCard();
    FormSection *s = addSection(u"お客様情報"_s, u"basic-customer-section"_s);
    s->text(u"basic-name"_s, u"お客様名"_s, &m_form.customerName, {.autofillHints = {u"name"_s}});
    s->text(u"basic-furigana"_s, u"フリガナ"_s, &m_form.customerFurigana, {.hint = u"例：ヤマダ タロウ"_s});
    s->text(u"basic-phone"_s, u"電話番号"_s, &m_form.phone,
            {.keyboardType = KeyboardType::Phone, .inputFormatters = phoneFilters(),
             .autofillHints = {u"telephoneNumber"_s}});
    s->text(u"basic-email"_s, u"メールアドレス"_s, &m_form.email,
            {.keyboardType = KeyboardType::Email, .autocorrect = false, .enableSuggestions = false,
             .autofillHints = {u"email"_s}});
    // Folding stands before digitsOnly so that "１２３" becomes "123" instead of being taken out.
    s->text(u"basic-postal-code"_s, u"現住所 郵便番号"_s, &m_form.postalCode,
            {.keyboardType = KeyboardType::Number, .hint = u"例：1234567（ハイフンなし）"_s,
             .inputFormatters = {TextInputFilter::foldFullWidthDigits(), TextInputFilter::digitsOnly()},
             .maxLength = 7, .helperText = u"住所は下の欄に入力してください。インターネット接続は不要です。"_s});
    s->text(u"basic-current-address"_s, u"現住所"_s, &m_form.currentAddress);
    s->checkbox(u"basic-same-as-current"_s, u"計画地は現住所と同じ"_s, u"チェックすると計画地入力を省略します"_s,
                [this] { return m_form.sameAsCurrentAddress; }, [this](bool on) { m_form.setSameAsCurrentAddress(on); });
    s->checkbox(u"basic-site-missing"_s, u"計画地なし"_s, u"土地が未定の場合はこちらを選択"_s,
                [this] { return m_form.projectSiteMissing; }, [this](bool on) { m_form.setProjectSiteMissing(on); });
    // Row 9: one of the two notes, or the site field when neither switch is on.
    s->line(u"basic-site-note"_s, [this] { return m_form.siteNote(); }, kNoteStyle, AppColors::onSurfaceVariant,
            FormSection::kTileGap)
        ->setContentsMargins(kNoteIndent, 0, 0, 0);
    // The field follows siteRow() while the note above takes its text from siteNote(), so the two
    // have to agree in BasicInfoForm, or note and field could both stand here.
    s->showWhen(s->text(u"basic-site"_s, u"計画地"_s, &m_form.projectSite, {.hint = u"現住所と同じ場合は未記入でOK"_s},
                        kSiteGap),
                [this] { return m_form.siteRow() == BasicInfoForm::SiteRow::Field; });
    s->dropdown(u"basic-spouse"_s, u"配偶者 有無"_s, &m_form.spouseStatus, &BasicInfoForm::spouseChoices);
    s->dropdown(u"basic-boys"_s, u"子ども（男）人数"_s, &m_form.childBoyCount, &BasicInfoForm::countChoices);
    s->dropdown(u"basic-girls"_s, u"子ども（女）人数"_s, &m_form.childGirlCount, &BasicInfoForm::countChoices);
    s->text(u"basic-other-family"_s, u"その他の家族構成（任意）"_s, &m_form.otherFamilyNotes,
            {.maxLines = 3, .hint = u"例：祖父母同居予定、2世帯住宅、同居予定の家族、ペットの有無・種類等"_s,
             .textInputAction = TextInputAction::Newline});
    addFooter(u"次へ"_s);
}

// Reads the switch from m_form but hands the record to the new page, so the form has to be copied
// into the record before this runs, or that page would start from old answers.
QWidget *BasicInfoScreen::nextPage()
{
    if (m_form.projectSiteMissing)
        return InterviewRouter::landSearchPreference(record(), LandSearchNext::PlanOverview);
    return InterviewRouter::planOverview(record(), PlanOverviewFrom::BasicInfo);
}
