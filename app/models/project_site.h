#pragma once

#include <QString>

#include <optional>

// The one wording of where the house is to be built, as the summary, the
// saved interviews and the list of drafts show it. They differ only in the
// words for "no site" and for a site left blank.
namespace ProjectSite {

struct Answers
{
    bool missing = false;
    bool sameAsCurrent = false;
    QString currentAddress;
    QString site;
};

struct Wording
{
    // Shown when the customer has no site yet: "なし" or "計画地なし".
    QString missing;
    // Shown for a blank site ("計画地未入力"), the site then trimmed; none
    // shows the site exactly as entered.
    std::optional<QString> unset;
};

// `wording.missing` without a site; "現住所と同じ（<address>）" (or without
// the brackets when the address is blank) when it is the current address;
// else the site, as the wording says.
QString label(const Answers &answers, const Wording &wording);

} // namespace ProjectSite
