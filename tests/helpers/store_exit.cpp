// A program that leaves main while saves are still queued on both store
// workers:
//   store_exit DATABASE COUNT
// Queues COUNT finished interviews and COUNT drafts, prints "queued" and
// returns at once. The saves must still land and the program must end. It
// links the app library, as the program does: a worker joined while that
// library unloads never finishes on Windows.

#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/sqlite_preferences_store.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: store_exit DATABASE COUNT\n", stderr);
        return 2;
    }
    // Made before the application object, whose end runs the queued saves.
    SqlitePreferencesStore database(QString::fromLocal8Bit(argv[1]));
    PreferencesStore::setInstance(&database);
    QCoreApplication application(argc, argv);

    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    for (int i = 0; i < count; ++i) {
        HearingFormData record;
        record.customerName = u"exit-%1"_s.arg(i);
        record.phone = u"090-0000-%1"_s.arg(i, 4, 10, QChar(u'0'));
        HearingStorage::instance().upsert(SavedHearing::createNew(record, record.customerName));
        DraftHearingStorage::instance().saveDraft(record, u"basic_info"_s, nullptr, {});
    }
    std::fputs("queued\n", stdout);
    std::fflush(stdout);
    return 0;
}
