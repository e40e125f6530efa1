// The readers of single stored or typed texts: time stamps, wish answers and
// the lifestyle suggestions. The first input byte picks the reader.
#include "fuzz_support.h"

#include "interview/hearing_request_form_helper.h"
#include "models/lifestyle_reflection.h"
#include "utils/local_date_time.h"

using namespace Qt::StringLiterals;

namespace {

void timeStamp(const QString &text)
{
    const std::optional<LocalDateTime> parsed = LocalDateTime::parseIso(text);
    if (!parsed)
        return;
    FUZZ_CHECK(parsed->isValid());
    // The stored form of a time stamp reads back as the same moment.
    const std::optional<LocalDateTime> again = LocalDateTime::parseIso(parsed->toIsoString());
    FUZZ_CHECK(again && *again == *parsed);
}

void wish(const QString &text, std::uint8_t which)
{
    const QList<WishCategoryConfig> &categories = HearingRequestFormHelper::wishCategories();
    const QStringList &options = categories.at(which % categories.size()).options;
    const DecodedWish decoded = decodeWish(options, text);
    for (const QString &option : decoded.selected.items())
        FUZZ_CHECK(options.contains(option));
    // What the page writes back from a decoded answer keeps every ticked
    // option ticked. (A note line that reads like an option may become one.)
    const DecodedWish again = decodeWish(options, encodeWish(decoded.note, options, decoded.selected));
    for (const QString &option : decoded.selected.items())
        FUZZ_CHECK(again.selected.contains(option));
}

void suggestions(const QString &text)
{
    LifestyleReflection reflection;
    reflection.started = true;
    reflection.setOpening(text);
    const LifestyleReflection::Suggestions suggested = reflection.suggestions();
    reflection.acceptSuggestions(suggested);
    for (const auto &[key, value] : suggested)
        FUZZ_CHECK(reflection.answer(key) == value);
    reflection.ensureStory();
    FUZZ_CHECK(!reflection.isStale());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text = Fuzz::text(Fuzz::bytes(data + 1, size - 1));
    switch (data[0] % 3) {
    case 0:
        timeStamp(text);
        break;
    case 1:
        wish(text, std::uint8_t(data[0] / 3));
        break;
    default:
        suggestions(text);
        break;
    }
    return 0;
}
