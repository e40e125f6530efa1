#include "saved_list.h"

#include "interview/interview_step.h"
#include "search_text.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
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

namespace {

QString textOf(const Json &section, std::string_view key)
{
    const Json *value = JsonUtil::member(section, key);
    if (!value || value->is_null() || value->is_object() || value->is_array())
        return {};
    return JsonUtil::scalarText(*value);
}

bool isTrue(const Json &section, std::string_view key)
{
    const Json *value = JsonUtil::member(section, key);
    return value && value->is_boolean() && value->get<bool>();
}

QString searchTextOf(const RecordColumns &columns)
{
    QString text = SearchText::fold(QString(columns.name + u'\n' + columns.telephone + u'\n' + columns.site));
    if (!columns.furigana.isEmpty())
        text += u'\n' + SearchText::fold(columns.furigana);
    return text;
}

QString furiganaOf(const Json &basicInfo)
{
    const Json *reading = JsonUtil::member(basicInfo, "customerFurigana");
    return reading && reading->is_string() ? JsonUtil::scalarText(*reading) : QString();
}

} // namespace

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
        const QString text = element.is_null() ? QString()
                             : element.is_string() ? JsonUtil::toQString(element.get_ref<const std::string &>())
                                                   : QString::fromStdString(JsonUtil::dump(element));
        if (!TextUtil::trimmed(text).isEmpty())
            paths.append(text);
    }
    return paths;
}

RecordColumns columnsOf(const SavedHearing &saved)
{
    RecordColumns columns;
    columns.name = saved.displayCustomerName();
    columns.furigana = furiganaOf(saved.basicInfo());
    columns.telephone = textOf(saved.basicInfo(), "phone");
    columns.phoneDigits = SearchText::digits(columns.telephone);
    columns.site = saved.displayProjectSite();
    columns.updatedAt = saved.createdAt().toIsoString();
    columns.attachments = int(_extractAttachments(saved.planOverview()).size());
    columns.searchText = searchTextOf(columns);
    return columns;
}

RecordColumns columnsOf(const DraftHearing &draft)
{
    RecordColumns columns;
    const QString name = TextUtil::trimmed(textOf(draft.basicInfo(), "customerName"));
    columns.name = name.isEmpty() ? u"お名前未入力"_s : name;
    columns.furigana = furiganaOf(draft.basicInfo());
    columns.telephone = draft.phoneKey();
    columns.phoneDigits = SearchText::digits(columns.telephone);
    columns.site = _buildDraftSiteLabel(draft.basicInfo());
    columns.updatedAt = draft.updatedAt().toIsoString();
    columns.step = draft.step();
    columns.attachments = int(_extractAttachments(draft.planOverview()).size());
    columns.searchText = searchTextOf(columns);
    return columns;
}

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
    return entryOf(RecordTable::SavedHearings, saved.id(), columnsOf(saved));
}

SavedListEntry fromDraft(const DraftHearing &draft)
{
    return entryOf(RecordTable::PhoneDrafts, draft.phoneKey(), columnsOf(draft));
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
