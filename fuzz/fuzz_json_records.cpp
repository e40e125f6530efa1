// Stored interviews, drafts and lifestyle reflections read from any text: the
// readers either give a record or throw one of the application's errors, and
// whatever JSON is read is written back so that reading it again gives the
// same value and the same text.
#include "fuzz_support.h"

#include "models/draft_hearing.h"
#include "models/hearing_form_data.h"
#include "models/lifestyle_reflection.h"
#include "models/saved_hearing.h"
#include "utils/errors.h"
#include "utils/json.h"

using namespace Qt::StringLiterals;

namespace {

template <typename Read>
void readOrRefuse(Read &&read)
{
    try {
        read();
    } catch (const AppError &) {
        // The reader's refusal: what the stores turn into their read error.
    }
}

void readRecords(const Json &value)
{
    readOrRefuse([&] {
        const SavedHearing saved = SavedHearing::fromJson(value);
        const HearingFormData record = saved.toFormData();
        (void)saved.displayCustomerName();
        (void)saved.displayProjectSite();
        const SavedHearing again = SavedHearing::createNew(record, saved.id(), saved.createdAt());
        FUZZ_CHECK(again.toFormData() == record);
    });
    readOrRefuse([&] {
        const DraftHearing draft = DraftHearing::fromJson(value);
        (void)draft.toFormData();
        (void)JsonUtil::dump(draft.toJson());
    });
    readOrRefuse([&] {
        HearingFormData record;
        const Json *basicInfo = JsonUtil::member(value, "basicInfo");
        const Json *planOverview = JsonUtil::member(value, "planOverview");
        record.applyFromSavedJson(basicInfo ? *basicInfo : value, planOverview ? *planOverview : Json::object());
    });
    const LifestyleReflection reflection = LifestyleReflection::fromJson(value);
    const LifestyleReflection back = LifestyleReflection::fromJson(reflection.toJson());
    FUZZ_CHECK(back.toJson() == reflection.toJson());
    (void)reflection.isStale();
    (void)reflection.rows();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Json value;
    try {
        value = JsonUtil::parse(Fuzz::bytes(data, size), u"unreadable"_s);
    } catch (const FormatError &) {
        return 0;
    }
    const std::string written = JsonUtil::dump(value);
    const Json reread = JsonUtil::parse(written, u"unreadable"_s);
    FUZZ_CHECK(reread == value);
    FUZZ_CHECK(JsonUtil::dump(reread) == written);

    readRecords(value);
    // The same readers one level down, as the stores hand them list elements.
    if (value.is_array() || value.is_object()) {
        for (const Json &element : value)
            readRecords(element);
    }
    return 0;
}
