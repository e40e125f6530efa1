/*
 * Words the site by precedence: a missing site wins over the current address, which wins over the
 * entered text.
 */
#include "project_site.h"

#include "utils/text_util.h"

using namespace Qt::StringLiterals;

namespace ProjectSite {

QString label(const Answers &answers, const Wording &wording)
{
    if (answers.missing)
        return wording.missing;
    if (answers.sameAsCurrent) {
        const QString address = TextUtil::trimmed(answers.currentAddress);
        return address.isEmpty() ? u"現住所と同じ"_s : u"現住所と同じ（"_s + address + u"）"_s;
    }
    // After this return, unset is known to hold a value.
    if (!wording.unset)
        return answers.site;
    const QString site = TextUtil::trimmed(answers.site);
    return site.isEmpty() ? *wording.unset : site;
}

} // namespace ProjectSite
