// The three stores over any stored values: every read either gives records or
// fails with the store's read error; a write over a value that cannot be read
// fails and leaves it as it was; a write that succeeds leaves a value that
// reads back with the new record in it.
//
// The input holds the stored values of the saved list, the drafts and the
// lifestyle draft, separated by a NUL byte.
#include "fuzz_support.h"

#include "in_memory_preferences_store.h"
#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "services/preferences_store.h"
#include "services/store_queues.h"
#include "utils/local_date_time.h"

#include <QList>

#include <array>

using namespace Qt::StringLiterals;

namespace {

const QString kSavedKey = HearingStorage::kStorageKey.toString();
const QString kDraftsKey = DraftHearingStorage::kStorageKey.toString();

HearingFormData newRecord()
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.phone = u"090-1234-5678"_s;
    record.projectSite = u"横浜市青葉区"_s;
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::ensureApplication();
    std::array<QByteArray, 3> values;
    std::size_t part = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && part + 1 < values.size())
            ++part;
        else
            values[part].append(char(data[i]));
    }

    InMemoryPreferencesStore store;
    store.setValue(kSavedKey, values[0]);
    store.setValue(kDraftsKey, values[1]);
    store.setValue(LifestyleDraftStore::keyFor(LifestyleDraftStore::kProfileId.toString()), values[2]);
    PreferencesStore::setInstance(&store);

    const auto saved = Fuzz::await<QList<SavedHearing>>(
        [](QObject *context, auto done) { HearingStorage::instance().loadAll(context, done); });
    if (!saved)
        FUZZ_CHECK(saved.errorMessage() == HearingStorage::kReadFailedMessage);
    const auto drafts = Fuzz::await<QList<DraftHearing>>(
        [](QObject *context, auto done) { DraftHearingStorage::instance().loadAllDrafts(context, done); });
    if (!drafts)
        FUZZ_CHECK(drafts.errorMessage() == DraftHearingStorage::kReadFailedMessage);
    const auto found = Fuzz::await<QList<DraftHearing>>([](QObject *context, auto done) {
        DraftHearingStorage::instance().searchByPhoneLast4(u"5678"_s, context, done);
    });
    FUZZ_CHECK(found.isOk() == drafts.isOk());
    (void)Fuzz::await<std::optional<LifestyleDraft>>(
        [](QObject *context, auto done) { LifestyleDraftStore::load(context, done); });

    // Saving a new interview: refused over an unreadable list, else added.
    const SavedHearing hearing = SavedHearing::createNew(newRecord(), u"fuzz-id"_s, LocalDateTime(QDate(2026, 3, 7), 9, 5));
    const auto upserted = Fuzz::await<void>(
        [&hearing](QObject *context, auto done) { HearingStorage::instance().upsert(hearing, context, done); });
    if (!saved) {
        FUZZ_CHECK(!upserted);
        FUZZ_CHECK(store.value(kSavedKey) == values[0]);
    } else {
        FUZZ_CHECK(upserted.isOk());
        const auto after = Fuzz::await<QList<SavedHearing>>(
            [](QObject *context, auto done) { HearingStorage::instance().loadAll(context, done); });
        FUZZ_CHECK(after.isOk());
        FUZZ_CHECK(!after.value().isEmpty() && after.value().last().id() == u"fuzz-id"_s);
    }

    HearingFormData draftRecord = newRecord();
    const auto draftSaved = Fuzz::await<bool>([&draftRecord](QObject *context, auto done) {
        DraftHearingStorage::instance().saveDraft(draftRecord, u"basic_info"_s, context, done);
    });
    if (!drafts) {
        FUZZ_CHECK(!draftSaved);
        FUZZ_CHECK(store.value(kDraftsKey) == values[1]);
    } else {
        FUZZ_CHECK(draftSaved.isOk() && draftSaved.value());
    }

    StoreQueues::waitUntilIdle();
    PreferencesStore::setInstance(nullptr);
    return 0;
}
