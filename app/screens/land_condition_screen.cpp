/*
 * Builds the form for a plot the customer already has and binds each control to a field of m_form.
 * Text fields and radio rows get a pointer to their field, while check groups, the area preview
 * and the attachment list get functions that read or change the form. Nothing here writes to the
 * record: the base page copies the form when the user moves on or saves a draft, and nextPage then
 * hands the same record to the first wish page.
 */
#include "land_condition_screen.h"

#include "interview/land_area_input.h"
#include "interview_router.h"
#include "services/file_dialog_service.h"
#include "theme/app_icons.h"
#include "widgets/app_buttons.h"
#include "widgets/attachment_list.h"
#include "widgets/form_section.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// The step is what a draft saved here is filed under, and InterviewRouter::forDraftStage leads
// from it back to this page. The prefix names the footer buttons: land-back, land-next and
// land-save-draft.
LandConditionScreen::LandConditionScreen(HearingFormData &record, QWidget *parent)
    : FormPage(record, InterviewSteps::landCondition, u"土地条件入力"_s, u"land"_s, parent)
{
    setObjectName(u"landConditionScreen"_s);
    FormSection *s = addSection(u"土地条件（計画地あり）"_s, u"land-section"_s);
    s->text(u"land-location"_s, u"土地所在地"_s, &m_form.location,
            {.maxLines = 2, .textInputAction = TextInputAction::Next,
             .helperText = u"基本情報の計画地を初期表示に反映しています。誤りがあれば修正してください。"_s});
    // The pattern, the refusal text and the units below come from LandAreaInput, which the land
    // search page uses for its size field too. A change there alters what both pages accept.
    s->text(u"land-area"_s, u"土地面積"_s, &m_form.area,
            {.keyboardType = KeyboardType::NumberDecimal, .hint = u"例：165"_s,
             .inputFormatters = {TextInputFilter::foldFullWidthDigits(),
                                 TextInputFilter::acceptWhole(LandAreaInput::pattern())},
             .refusedText = LandAreaInput::refusedText()});
    s->radioRow(u"land-area-unit"_s, LandAreaInput::units(), &m_form.areaUnit);
    // Passed as a function and not as finished text, so that the line can be worked out again from
    // the form after an edit.
    s->line(u"land-area-preview"_s, [this] { return m_form.areaPreview(); }, AppTypography::bodyMedium,
            AppColors::onSurfaceVariant, FormSection::kTileGap);
    s->line(u"land-road-question"_s, u"敷地のどちら側に道路がありますか？（複数選択可）"_s, AppTypography::bodyLarge);
    // The first function tells whether a box is checked, the second stores a click. Directions are
    // a collection, so several boxes can be checked together.
    s->checkGroup(u"land-road"_s, LandConditionForm::roadDirections(),
                  [this](const QString &side) { return m_form.directions.contains(side); },
                  [this](const QString &side, bool on) { m_form.setRoadDirection(side, on); });
    _field(s, u"land-shape"_s, u"敷地形状"_s, &m_form.shape);
    _field(s, u"land-road-access"_s, u"接道状況"_s, &m_form.roadAccess);
    _field(s, u"land-elevation"_s, u"高低差の有無"_s, &m_form.elevation);
    _field(s, u"land-existing-building"_s, u"既存建物の有無"_s, &m_form.existingBuilding);
    s->text(u"land-concerns"_s, u"土地について気になること"_s, &m_form.concerns,
            {.maxLines = 3, .textInputAction = TextInputAction::Newline});
    s->line(u"land-survey-heading"_s, u"敷地調査等についての確認"_s, TextStyle{15, 700, 1.4});
    s->line(u"land-survey-question"_s, u"土地・役所調査について"_s, AppTypography::bodyLarge, AppColors::onSurface,
            FormSection::kTileGap);
    // Drawn as check boxes, yet the form holds a single value: a box is checked when its text
    // equals surveyRequest, so two different choices never show as checked together.
    s->checkGroup(u"land-survey"_s, LandConditionForm::surveyChoices(),
                  [this](const QString &choice) { return m_form.surveyRequest == choice; },
                  [this](const QString &choice, bool on) { m_form.setSurveyRequest(choice, on); });
    s->text(u"land-survey-other"_s, u"その他・補足"_s, &m_form.surveyOther,
            {.maxLines = 2, .textInputAction = TextInputAction::Newline});
    s->line(u"land-attachments-note"_s, u"公図、謄本、地積図等土地資料があれば添付お願いします。"_s,
            AppTypography::bodyMedium, AppColors::onSurfaceVariant);
    QPushButton *attach = AppButtons::outlined(u"土地資料を添付"_s);
    attach->setObjectName(u"land-attach"_s);
    AppButtons::setIcon(attach, AppIcons::attachFile);
    connect(attach, &QPushButton::clicked, this, &LandConditionScreen::_pickLandAttachments);
    s->add(attach, FormSection::kTileGap * 2);
    // The list reports a row, but the form removes by path. QList::value returns a copy, so the
    // path stays valid while the list changes, and a row out of range gives an empty value instead
    // of an invalid access.
    s->attachments(u"land-attachments"_s, AttachmentList::RemoveButton::Text, [this] { return m_form.attachments; },
                   [this](int index) { m_form.removeAttachment(m_form.attachments.value(index)); });
    addFooter(u"要望入力へ"_s);
    // Comes last because it brings the bound controls in line with the form, and they have to
    // exist by then.
    refresh();
}

void LandConditionScreen::_pickLandAttachments()
{
    // The function only changes the form. The attachment list shows the new files because
    // pickFiles refreshes the page afterwards and the list reads m_form.attachments again.
    pickFiles({{u"土地資料"_s, {u"pdf"_s, u"jpg"_s, u"jpeg"_s, u"png"_s}}},
              [this](const QStringList &paths) { m_form.addAttachments(paths); });
}

QWidget *LandConditionScreen::nextPage()
{
    return InterviewRouter::hearingRequest(record());
}
