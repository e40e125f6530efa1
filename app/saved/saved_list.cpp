/*
 * Turns the records of the two stores into list rows. _load starts both reads and collects their
 * results in a shared PendingLoad; the read that completes the pair starts buildRows on the thread
 * pool. There fromSaved and fromDraft move each record into an entry and index it for searching,
 * and the entries are sorted. The result returns through the application's event loop to the
 * callback, provided the context object still exists.
 */
#include "saved_list.h"

#include "interview/interview_step.h"
#include "search_text.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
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

namespace {

// A missing key, null, object or array reads as an empty string, so callers need a single test for
// "not entered"; other scalars such as numbers are turned into text.
QString textOf(const Json &section, std::string_view key)
{
    const Json *value = JsonUtil::member(section, key);
    if (!value || value->is_null() || value->is_object() || value->is_array())
        return {};
    return JsonUtil::scalarText(*value);
}

// Strictly a JSON true: a string "true" or a number 1 counts as not set.
bool isTrue(const Json &section, std::string_view key)
{
    const Json *value = JsonUtil::member(section, key);
    return value && value->is_boolean() && value->get<bool>();
}

// Needs the record already moved into the entry, since the reading is taken from entry.saved or,
// failing that, entry.draft; one of them must be set.
void indexForSearch(SavedListEntry &entry)
{
    // The line breaks keep a search word from matching across two fields, such as the end of the
    // name together with the start of the telephone number.
    entry.searchText = SearchText::fold(QString(entry.displayName + u'\n' + entry.telephone + u'\n' + entry.siteLabel));
    entry.telephoneDigits = SearchText::digits(entry.telephone);
    const Json &basicInfo = entry.saved ? entry.saved->basicInfo() : entry.draft->basicInfo();
    const QString reading = textOf(basicInfo, "customerFurigana");
    if (!reading.isEmpty())
        entry.searchText += u'\n' + SearchText::fold(reading);
}

} // namespace

// The order of the tests is the precedence: with both switches true the label is "計画地なし", and a
// typed site counts only when neither is set.
QString _buildDraftSiteLabel(const Json &basicInfo)
{
    if (isTrue(basicInfo, "projectSiteMissing"))
        return u"計画地なし"_s;
    if (isTrue(basicInfo, "projectSiteSameAsCurrent")) {
        const QString address = TextUtil::trimmed(textOf(basicInfo, "currentAddress"));
        return address.isEmpty() ? u"現住所と同じ"_s : u"現住所と同じ（"_s + address + u"）"_s;
    }
    const QString site = TextUtil::trimmed(textOf(basicInfo, "projectSite"));
    return site.isEmpty() ? u"計画地未入力"_s : site;
}

QStringList _extractAttachments(const Json &planOverview)
{
    QStringList paths;
    const Json *list = JsonUtil::member(planOverview, "landAttachments");
    if (!list || !list->is_array())
        return paths;
    for (const Json &element : *list) {
        // Null becomes empty and is dropped below; a string is taken as it is, and any other
        // element is kept as its JSON text, so an odd entry still counts as an attachment.
        const QString text = element.is_null() ? QString()
                             : element.is_string() ? JsonUtil::toQString(element.get_ref<const std::string &>())
                                                   : QString::fromStdString(JsonUtil::dump(element));
        if (!TextUtil::trimmed(text).isEmpty())
            paths.append(text);
    }
    return paths;
}

// The fields are read before the record is moved into the entry, and the index is built after it;
// changing that order would read a moved-from record or an empty optional.
SavedListEntry fromSaved(SavedHearing saved)
{
    SavedListEntry entry;
    entry.kind = SavedListEntry::Kind::Saved;
    entry.displayName = saved.displayCustomerName();
    entry.telephone = textOf(saved.basicInfo(), "phone");
    entry.siteLabel = saved.displayProjectSite();
    entry.timeStamp = saved.createdAt();
    entry.stepLabel = u"-"_s;
    entry.attachments = _extractAttachments(saved.planOverview());
    entry.saved = std::move(saved);
    indexForSearch(entry);
    return entry;
}

SavedListEntry fromDraft(DraftHearing draft)
{
    SavedListEntry entry;
    entry.kind = SavedListEntry::Kind::Draft;
    // Trimmed, so a name of spaces alone also shows the "お名前未入力" label.
    const QString name = TextUtil::trimmed(textOf(draft.basicInfo(), "customerName"));
    entry.displayName = name.isEmpty() ? u"お名前未入力"_s : name;
    entry.telephone = draft.phoneKey();
    entry.siteLabel = _buildDraftSiteLabel(draft.basicInfo());
    entry.timeStamp = draft.updatedAt();
    entry.stepLabel = InterviewSteps::labelFor(draft.step());
    entry.attachments = _extractAttachments(draft.planOverview());
    entry.draft = std::move(draft);
    indexForSearch(entry);
    return entry;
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

// What the two reads have brought so far; the rows are built once both are in.
struct PendingLoad
{
    QPointer<QObject> context;
    StoreCallback<QList<SavedListEntry>> done;
    // An optional tells a store that has not answered yet from one that answered with an empty
    // list.
    std::optional<QList<SavedHearing>> saved;
    std::optional<QList<DraftHearing>> drafts;
    bool failed = false;
};

// Requires both lists to be set: they are dereferenced unchecked, and the records are moved out of
// them.
void buildRows(const std::shared_ptr<PendingLoad> &load)
{
    // Rows of thousands of interviews are built and sorted away from the UI
    // thread; only the finished list comes back.
    QThreadPool::globalInstance()->start([load] {
        std::optional<StoreResult<QList<SavedListEntry>>> result;
        // Caught here because an exception must not leave a pool task; it travels back as a failed
        // result instead.
        try {
            QList<SavedListEntry> entries;
            entries.reserve(load->saved->size() + load->drafts->size());
            for (SavedHearing &hearing : *load->saved)
                entries.append(fromSaved(std::move(hearing)));
            for (DraftHearing &draft : *load->drafts)
                entries.append(fromDraft(std::move(draft)));
            // Emptied on this thread, as `load` itself goes on to the UI thread and would
            // otherwise free the leftovers there.
            load->saved.reset();
            load->drafts.reset();
            sortNewestFirst(entries);
            result.emplace(std::move(entries));
        } catch (...) {
            // A saved name or site of the wrong type: the list cannot be shown.
            result.emplace(StoreResult<QList<SavedListEntry>>::failure(std::current_exception()));
        }
        // Posted to the application object, which does not depend on the page; `context` is
        // therefore looked at only when the call runs there, not on the worker.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [load, result = std::move(*result)]() mutable {
                if (load->context)
                    load->done(std::move(result));
                else // the page has gone: the rows are freed away from the UI thread too
                    QThreadPool::globalInstance()->start([unused = std::move(result)] {});
            },
            Qt::QueuedConnection);
    });
}

} // namespace

// PendingLoad has no lock, so this relies on both store callbacks running on the same thread.
// Whichever comes second finds the other list set and starts the build, so the rows are built
// once.
void _load(QObject *context, StoreCallback<QList<SavedListEntry>> done)
{
    // The two stores have workers of their own: both read at once, and
    // either failing fails the load.
    auto load = std::make_shared<PendingLoad>();
    load->context = context;
    load->done = std::move(done);
    const auto fail = [load](std::exception_ptr error) {
        // The first failure is reported and sets the flag; a second one returns here, so `done` is
        // not called twice.
        if (std::exchange(load->failed, true))
            return;
        load->done(StoreResult<QList<SavedListEntry>>::failure(std::move(error)));
    };
    HearingStorage::instance().loadAll(context, [load, fail](StoreResult<QList<SavedHearing>> saved) {
        if (!saved)
            return fail(saved.error());
        load->saved = saved.takeValue();
        if (load->drafts && !load->failed)
            buildRows(load);
    });
    DraftHearingStorage::instance().loadAllDrafts(context, [load, fail](StoreResult<QList<DraftHearing>> drafts) {
        if (!drafts)
            return fail(drafts.error());
        load->drafts = drafts.takeValue();
        if (load->saved && !load->failed)
            buildRows(load);
    });
}

} // namespace SavedList
