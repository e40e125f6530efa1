/*
 * Builds the card of one wish category from its key: title and object name for the section, then
 * prompt, check boxes and note field inside it. Selections go through callbacks to the caller's
 * answers.
 */
#include "wish_page.h"

#include "interview/hearing_request_form_helper.h"
#include "interview/wish_answers.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"
#include "widgets/form_section.h"

using namespace Qt::StringLiterals;

namespace WishCategoryCard {

QString title(const QString &key)
{
    const WishCategoryConfig *category = HearingRequestFormHelper::wishCategory(key);
    // An unknown key stops a debug build here; a release build goes on with an empty title.
    Q_ASSERT(category);
    return category ? category->title : QString();
}

QString name(const QString &key)
{
    return u"wish-"_s + key;
}

void bind(FormSection *section, WishAnswers &answers, const QString &key)
{
    const WishCategoryConfig *category = HearingRequestFormHelper::wishCategory(key);
    Q_ASSERT(category);
    // A category without options gets neither prompt nor check boxes, only its note field.
    if (category && !category->options.isEmpty()) {
        section->line(u"wish-%1-prompt"_s.arg(key), u"当てはまる項目を選択してください（複数選択可）"_s,
                      AppTypography::bodySmall, AppColors::onSurfaceVariant);
        section->checkGroup(u"wish-%1-option"_s.arg(key), category->options,
                            [&answers, key](const QString &option) { return answers.isSelected(key, option); },
                            [&answers, key](const QString &option, bool on) { answers.setSelected(key, option, on); });
    }
    section->text(u"wish-%1-note"_s.arg(key), WishAnswers::noteLabel(key), answers.note(key),
                  {.maxLines = 2, .hint = WishAnswers::noteHint(key), .textInputAction = TextInputAction::Newline});
}

} // namespace WishCategoryCard
