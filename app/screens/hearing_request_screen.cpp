/*
 * Builds the wishes page from the category keys of the form, adds follow-up questions or picture
 * attachments to three of the categories, and ends with free text and general attachments. The
 * controls work on m_form, by pointer or through lambdas. A follow-up is a section nested in a
 * category's section: an edit inside it refreshes the page, and a refresh of the outer section is
 * passed on to the inner one, so conditions and contents stay in step with the form.
 */
#include "hearing_request_screen.h"

#include "interview_router.h"
#include "services/file_dialog_service.h"
#include "theme/app_icons.h"
#include "widgets/app_buttons.h"
#include "widgets/attachment_list.h"
#include "widgets/form_section.h"
#include "widgets/labeled_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton *attachButton(const QString &name, const QString &text, QStringView icon)
{
    QPushButton *button = AppButtons::outlined(text);
    button->setObjectName(name);
    AppButtons::setIcon(button, icon);
    return button;
}

} // namespace

HearingRequestScreen::HearingRequestScreen(HearingFormData &record, QWidget *parent)
    : WishPage(record, InterviewSteps::hearingRequest, u"ポラニカ1"_s, u"wish"_s, parent)
{
    setObjectName(u"hearingRequestScreen"_s);
    addLifestyleCard();
    for (const QString &key : WishPageForm::categoryKeys()) {
        FormSection *s = addWishCategory(m_form.wishes, key);
        // Three categories carry something extra; the others hold just what addWishCategory lays
        // out. The keys are compared as text, so a key renamed in categoryKeys() would lose its
        // extra here without an error.
        if (key == u"bedroomKids") {
            addFollowUp(s, u"wish-study"_s, u"書斎・ワークスペースはどこを希望しますか？"_s,
                        HearingRequestFormHelper::studyLocationOptions(), &m_form.studySelected,
                        u"書斎についての補足（任意）"_s, u"例：家族の気配を感じられる場所、オンライン会議ができる個室 など"_s,
                        &m_form.studyNote, [this] { return m_form.showsStudy(); });
        } else if (key == u"storage") {
            addFollowUp(s, u"wish-family-cloak"_s, u"ファミリークロークはどこに近いと便利ですか？"_s,
                        HearingRequestFormHelper::familyCloakNearOptions(), &m_form.familyCloakSelected,
                        u"ファミリークロークについての補足（任意）"_s,
                        u"例：帰宅後すぐ上着を掛けたい、洗濯物をそのまま収納したい など"_s, &m_form.familyCloakNote,
                        [this] { return m_form.showsFamilyCloak(); });
        } else if (key == u"exteriorDesign") {
            QPushButton *attach =
                attachButton(u"wish-exterior-attach"_s, u"外観参考画像を添付"_s, AppIcons::addPhotoAlternate);
            connect(attach, &QPushButton::clicked, this, &HearingRequestScreen::_pickExteriorAttachments);
            s->add(attach);
            // The list takes its paths through a lambda and removes by index through the form, so
            // the index must refer to the current order of exteriorPaths.
            AttachmentList *pictures =
                s->attachments(u"wish-exterior-pictures"_s, AttachmentList::RemoveButton::Icon,
                               [this] { return m_form.exteriorPaths; },
                               [this](int index) { m_form.removeExteriorPicture(index); });
            // The comments are edited in place through this pointer, while the pictures they
            // belong to change only through the form's own methods; those have to keep the two
            // matched.
            pictures->setComments(&m_form.exteriorComments, u"この画像のどこが気に入りましたか？（任意）"_s);
        }
    }

    FormSection *free = addSection(u"その他自由記入"_s, u"wish-free"_s);
    free->line(u"wish-free-lead"_s, u"新しい家で大切にしたいことや、まだ迷っていることを自由に書いてください。"_s,
               AppTypography::bodyMedium, AppColors::onSurfaceVariant);
    // Names and labels count from 1, the array from 0: the first round makes "wish-writer-1",
    // labelled 記入者1, for writers[0].
    for (int i = 0; i < WishPageForm::kWriters; ++i) {
        free->text(u"wish-writer-%1"_s.arg(i + 1), u"記入者%1："_s.arg(i + 1), &m_form.writers[i],
                   {.maxLines = 2, .textInputAction = TextInputAction::Newline});
    }
    free->text(u"wish-other"_s, u"その他補足"_s, &m_form.other,
               {.maxLines = 3, .hint = u"上記以外で伝えておきたい内容をご記入ください"_s,
                .textInputAction = TextInputAction::Newline});
    free->line(u"wish-attach-note"_s, u"※皆様の思いを伝える為の参考資料・イメージ写真等ありましたら添付してください"_s,
               AppTypography::bodySmall, AppColors::onSurfaceVariant);
    QPushButton *attach = attachButton(u"wish-attach"_s, u"資料を添付する"_s, AppIcons::attachFile);
    connect(attach, &QPushButton::clicked, this, &HearingRequestScreen::_pickWishAttachments);
    free->add(attach, FormSection::kTileGap * 2);
    free->attachments(u"wish-attachments"_s, AttachmentList::RemoveButton::Icon, [this] { return m_form.attachments; },
                      [this](int index) { m_form.removeAttachment(index); });

    addFooter(u"ポラニカ2へ"_s);
    // Comes after every section is built, so that the follow-ups start out shown or hidden
    // according to the answers already in the form.
    refresh();
}

// Adds a question with radio buttons and a note to a category, visible only while shown returns
// true. The controls keep selected and note as pointers, so both must point to members that live
// as long as the page's form, not to locals.
void HearingRequestScreen::addFollowUp(FormSection *section, const QString &name, const QString &question,
                                       const QStringList &options, QString *selected, const QString &noteLabel,
                                       const QString &noteHint, QString *note, std::function<bool()> shown)
{
    auto *block = new QWidget;
    block->setObjectName(name);
    auto *inner = new FormSection(block);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    // The parts take their names from the block: "wish-study" gives "wish-study-question",
    // "wish-study-choice" and "wish-study-note". Two follow-ups therefore need different names.
    inner->line(name + u"-question"_s, question, AppTypography::bodyLarge);
    inner->radioGroup(name + u"-choice"_s, options, selected);
    inner->text(name + u"-note"_s, noteLabel, note, {.hint = noteHint});
    // The inner section reports its own edits, so they are connected to the page here. A refresh
    // must not itself emit edited, or the two would call each other without end.
    connect(inner, &FormSection::edited, this, [this] { refresh(); });
    section->add(block);
    section->showWhen(block, std::move(shown));
    // The outer section knows the block only as a plain widget, so the refresh has to be handed to
    // the inner section explicitly.
    section->onRefresh([inner] { inner->refresh(); });
}

// The general attachments accept PDF besides the image types; the exterior pictures below accept
// images only. The chosen paths go into separate lists of the form.
void HearingRequestScreen::_pickWishAttachments()
{
    pickFiles({{u"資料/画像"_s, {u"pdf"_s, u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s}}},
              [this](const QStringList &paths) { m_form.addAttachments(paths); });
}

void HearingRequestScreen::_pickExteriorAttachments()
{
    pickFiles({{u"外観参考画像"_s, {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s}}},
              [this](const QStringList &paths) { m_form.addExteriorPictures(paths); });
}

QWidget *HearingRequestScreen::nextPage()
{
    // The way on is the same whatever is answered here.
    return InterviewRouter::hearingRequestStep2(record());
}
