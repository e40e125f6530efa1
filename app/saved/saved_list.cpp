#include "saved_list.h"

#include "models/interview_step.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/list_columns.h"
#include "utils/errors.h"
#include "utils/search_text.h"
#include "utils/text_util.h"

#include "saved_answers_model.h"

#include <QCollator>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <future>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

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

// The operands are swapped to get descending order. The sort is stable, so with equal time stamps
// the rows keep the order they were appended in, which in buildRows puts saved interviews before
// drafts.
void sortNewestFirst(QList<SavedListEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const SavedListEntry &a, const SavedListEntry &b) {
        return b.timeStamp < a.timeStamp;
    });
}

namespace {

QCollator japaneseCollator()
{
    return QCollator(QLocale(QLocale::Japanese, QLocale::Japan));
}

// What a name sorts by: rows without a name after all others, then the
// reading (or the name where none was given), then the name as written. The
// reading is compared with katakana as hiragana and widths alike, so that
// "サトウ" and "さとう" are one reading on every platform's collation and
// the names decide.
struct NameKey
{
    bool unnamed;
    QCollatorSortKey reading;
    QCollatorSortKey name;

    NameKey(const QCollator &collator, const SavedListEntry &entry)
        : unnamed(!entry.hasName())
        , reading(collator.sortKey(SearchText::fold(SavedAnswersModel::nameSortText(entry))))
        , name(collator.sortKey(entry.displayName))
    {
    }

    int compare(const NameKey &other) const
    {
        if (unnamed != other.unnamed)
            return unnamed ? 1 : -1;
        if (const int byReading = reading.compare(other.reading); byReading != 0)
            return byReading;
        return name.compare(other.name);
    }
};

} // namespace

void orderByName(QList<SavedListEntry> &entries)
{
    const auto count = std::size_t(entries.size());
    std::vector<std::optional<NameKey>> keys(count);
    // Collation keys in parallel, each thread with a collator of its own.
    const std::size_t threads = count < 2000 ? 1 : std::size_t(qBound(1, QThread::idealThreadCount(), 8));
    const std::size_t chunk = (count + threads - 1) / threads;
    const auto makeKeys = [&](std::size_t from) {
        const QCollator collator = japaneseCollator();
        for (std::size_t i = from; i < std::min(count, from + chunk); ++i)
            keys[i].emplace(collator, entries.at(qsizetype(i)));
    };
    std::vector<std::future<void>> workers;
    for (std::size_t t = 1; t < threads; ++t)
        workers.push_back(std::async(std::launch::async, makeKeys, t * chunk));
    makeKeys(0);
    for (std::future<void> &worker : workers)
        worker.get();
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[std::size_t(a)]->compare(*keys[std::size_t(b)]) < 0; });
    for (std::size_t i = 0; i < count; ++i) {
        const bool tie = i > 0 && keys[std::size_t(order[i])]->compare(*keys[std::size_t(order[i - 1])]) == 0;
        entries[order[i]].nameOrder = tie ? entries[order[i - 1]].nameOrder : int(i);
    }
}

namespace {

// What the two reads have brought so far; the rows are built once both are in.
struct PendingLoad
{
    QPointer<QObject> context;
    StoreCallback<Loaded> done;
    std::optional<QList<StoredRecord>> saved;
    std::optional<QList<StoredRecord>> drafts;
    bool failed = false;
};

void buildRows(const std::shared_ptr<PendingLoad> &load)
{
    // Rows of thousands of interviews are built and sorted away from the UI
    // thread; only the finished list comes back.
    QThreadPool::globalInstance()->start([load] {
        std::optional<StoreResult<Loaded>> result;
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
            orderByName(entries);
            auto index = std::make_shared<const SavedSearchIndex>(entries);
            result.emplace(Loaded{std::move(entries), std::move(index)});
        } catch (...) {
            // A saved name or site of the wrong type: the list cannot be shown.
            result.emplace(StoreResult<Loaded>::failure(std::current_exception()));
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

void _load(QObject *context, StoreCallback<Loaded> done)
{
    // The two stores have workers of their own: both read at once, and
    // either failing fails the load. Only the list's columns are read.
    auto load = std::make_shared<PendingLoad>();
    load->context = context;
    load->done = std::move(done);
    const auto fail = [load](std::exception_ptr error) {
        if (std::exchange(load->failed, true))
            return;
        load->done(StoreResult<Loaded>::failure(std::move(error)));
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
