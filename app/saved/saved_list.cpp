#include "saved_list.h"

#include "models/interview_step.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/list_columns.h"
#include "utils/errors.h"
#include "utils/text_util.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace SavedList {

SavedListEntry entryOf(RecordTable table, const QString &key, const RecordColumns &columns)
{
    // Only a record the list cannot show is stored without a name.
    if (columns.name.isEmpty())
        throw FormatError(table == RecordTable::SavedHearings ? HearingStorage::kReadFailedMessage.toString()
                                                              : DraftHearingStorage::kReadFailedMessage.toString());
    SavedListEntry entry;
    entry.kind = table == RecordTable::SavedHearings ? SavedListEntry::Kind::Saved : SavedListEntry::Kind::Draft;
    entry.key = key;
    entry.displayName = columns.name;
    entry.reading = columns.furigana;
    entry.telephone = columns.telephone;
    entry.siteLabel = columns.site;
    entry.timeStamp = LocalDateTime::parseIso(columns.updatedAt).value_or(LocalDateTime());
    entry.stepLabel = entry.isDraft() ? InterviewSteps::labelFor(columns.step) : u"-"_s;
    entry.attachmentCount = columns.attachments;
    entry.searchText = columns.searchText;
    entry.telephoneDigits = columns.phoneDigits;
    return entry;
}

SavedListEntry fromSaved(const SavedHearing &saved)
{
    return entryOf(RecordTable::SavedHearings, saved.id(), ListColumns::of(saved));
}

SavedListEntry fromDraft(const DraftHearing &draft)
{
    return entryOf(RecordTable::PhoneDrafts, draft.phoneKey(), ListColumns::of(draft));
}

void sortNewestFirst(QList<SavedListEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const SavedListEntry &a, const SavedListEntry &b) {
        return b.timeStamp < a.timeStamp;
    });
}

namespace {

// What the two reads have brought so far; the rows are built once both are in.
struct PendingLoad
{
    QPointer<QObject> context;
    StoreCallback<QList<SavedListEntry>> done;
    std::optional<QList<StoredRecord>> saved;
    std::optional<QList<StoredRecord>> drafts;
    bool failed = false;
};

void buildRows(const std::shared_ptr<PendingLoad> &load)
{
    // Rows of thousands of interviews are built and sorted away from the UI
    // thread; only the finished list comes back.
    QThreadPool::globalInstance()->start([load] {
        std::optional<StoreResult<QList<SavedListEntry>>> result;
        try {
            QList<SavedListEntry> entries;
            entries.reserve(load->saved->size() + load->drafts->size());
            for (const StoredRecord &row : std::as_const(*load->saved))
                entries.append(entryOf(RecordTable::SavedHearings, row.key, row.columns));
            for (const StoredRecord &row : std::as_const(*load->drafts))
                entries.append(entryOf(RecordTable::PhoneDrafts, row.key, row.columns));
            load->saved.reset();
            load->drafts.reset();
            sortNewestFirst(entries);
            result.emplace(std::move(entries));
        } catch (...) {
            // A saved name or site of the wrong type: the list cannot be shown.
            result.emplace(StoreResult<QList<SavedListEntry>>::failure(std::current_exception()));
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [load, result = std::move(*result)]() mutable {
                if (load->context)
                    load->done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

} // namespace

void _load(QObject *context, StoreCallback<QList<SavedListEntry>> done)
{
    // The two stores have workers of their own: both read at once, and
    // either failing fails the load. Only the list's columns are read.
    auto load = std::make_shared<PendingLoad>();
    load->context = context;
    load->done = std::move(done);
    const auto fail = [load](std::exception_ptr error) {
        if (std::exchange(load->failed, true))
            return;
        load->done(StoreResult<QList<SavedListEntry>>::failure(std::move(error)));
    };
    HearingStorage::instance().listRows(context, [load, fail](StoreResult<QList<StoredRecord>> saved) {
        if (!saved)
            return fail(saved.error());
        load->saved = saved.takeValue();
        if (load->drafts && !load->failed)
            buildRows(load);
    });
    DraftHearingStorage::instance().listRows(context, [load, fail](StoreResult<QList<StoredRecord>> drafts) {
        if (!drafts)
            return fail(drafts.error());
        load->drafts = drafts.takeValue();
        if (load->saved && !load->failed)
            buildRows(load);
    });
}

} // namespace SavedList
