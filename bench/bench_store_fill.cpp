#include "bench_store_fill.h"

#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "services/draft_hearing_storage.h"
#include "services/record_rows.h"
#include "typical_record.h"

#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace BenchData {

void fillStore(PreferencesStore &store, int saved, int drafts)
{
    using Placement = PreferencesStore::Transaction::Placement;
    const bool written = store.transact(PreferencesStore::Access::Write, [&](PreferencesStore::Transaction &t) {
        for (int i = 0; i < saved; ++i) {
            const SavedHearing hearing = SavedHearing::createNew(typicalRecord(i), u"id-%1"_s.arg(i));
            t.putRecord(RecordTable::SavedHearings, RecordRows::rowOf(hearing), Placement::Append);
        }
        for (int i = 0; i < drafts; ++i) {
            const HearingFormData record = typicalRecord(saved + i);
            const QString key = DraftHearingStorage::normalizePhone(record.phone);
            const DraftHearing draft(key, u"plan_overview"_s, record.toBasicInfoJson(), record.toPlanOverviewJson(),
                                     LocalDateTime::fromMSecsSinceEpoch(qint64(i) * 60'000));
            t.putRecord(RecordTable::PhoneDrafts, RecordRows::rowOf(draft), Placement::InPlace);
        }
    });
    if (!written)
        throw std::runtime_error("the benchmark's store could not be written");
    // The fill went through the write-ahead log in one transaction, folded in
    // as it committed; a write starts the log again and cuts it back to its
    // size limit, as the program's first save after any save would. Left to
    // the first measured save, cutting a log as large as the whole file would
    // be timed as that save.
    if (!store.write(u"bench_fill"_s, "1") || !store.remove(u"bench_fill"_s))
        throw std::runtime_error("the benchmark's store could not be written");
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

QList<int> storeSizes()
{
    QList<int> sizes;
    for (const QByteArray &size : qgetenv("POLANICA_BENCH_SAVED").split(',')) {
        if (const int saved = size.trimmed().toInt(); saved > 0)
            sizes.append(saved);
    }
    if (sizes.isEmpty())
        sizes.append(10'000);
    return sizes;
}

} // namespace BenchData
