#pragma once

#include "app_export.h"
#include "form_page.h"

#include <QString>

class FormSection;
class WishAnswers;

namespace WishCategoryCard {

// The title and object name of a wish category's card.
POLANICA_APP_EXPORT QString title(const QString &key);
POLANICA_APP_EXPORT QString name(const QString &key);
// The prompt and a compact check box per option, then the category's note
// field, bound to `answers`.
POLANICA_APP_EXPORT void bind(FormSection *section, WishAnswers &answers, const QString &key);

} // namespace WishCategoryCard

// The base of the two wish pages: a FormPage whose cards are wish categories.
template <typename Form>
class WishPage : public FormPage<Form>
{
protected:
    using FormPage<Form>::FormPage;

    // The card of one wish category; the follow-ups of a category go into
    // the returned section.
    FormSection *addWishCategory(WishAnswers &answers, const QString &key)
    {
        FormSection *section = this->addSection(WishCategoryCard::title(key), WishCategoryCard::name(key));
        WishCategoryCard::bind(section, answers, key);
        return section;
    }
};
