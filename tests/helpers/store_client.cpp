// One copy of the program using the stores, driven line by line:
//   store_client DATABASE
// Reads commands from its input and answers each with one line:
//   save ID     a finished interview with this id  -> "saved ID" or "error MESSAGE"
//   draft PHONE a telephone draft                   -> "drafted DIGITS" or "error MESSAGE"
//   list        the saved interviews' ids           -> "list ID,ID,..." or "error MESSAGE"
//   drafts      the drafts' telephone keys          -> "drafts KEY,KEY,..." or "error MESSAGE"
//   quit        ends the program after the answers before it
// Saved interviews and drafts go through their own workers, so the database
// is used from two threads, each with a connection of its own, as in the
// program.

#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/sqlite_preferences_store.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <deque>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

void answer(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
}

class Client final : public QObject
{
public:
    // Commands run one after the other: the next starts when the last answered.
    void enqueue(const QString &command)
    {
        m_pending.push_back(command);
        if (!m_running)
            next();
    }

private:
    void next()
    {
        if (m_pending.empty()) {
            m_running = false;
            return;
        }
        m_running = true;
        const QString command = m_pending.front();
        m_pending.pop_front();
        const QString argument = command.section(u' ', 1);
        if (command.startsWith(u"save "_s)) {
            HearingFormData record;
            record.customerName = argument;
            HearingStorage::instance().upsert(SavedHearing::createNew(record, argument), this,
                                              [this, argument](StoreResult<void> done) {
                                                  answer(done ? u"saved "_s + argument : u"error "_s + done.errorMessage());
                                                  next();
                                              });
        } else if (command.startsWith(u"draft "_s)) {
            HearingFormData record;
            record.phone = argument;
            DraftHearingStorage::instance().saveDraft(record, u"basic_info"_s, this, [this, argument](StoreResult<bool> done) {
                answer(done && done.value() ? u"drafted "_s + DraftHearingStorage::normalizePhone(argument)
                                            : u"error "_s + done.errorMessage());
                next();
            });
        } else if (command == u"list"_s) {
            HearingStorage::instance().loadAll(this, [this](StoreResult<QList<SavedHearing>> done) {
                QStringList ids;
                if (done) {
                    for (const SavedHearing &hearing : done.value())
                        ids << hearing.id();
                }
                answer(done ? u"list "_s + ids.join(u',') : u"error "_s + done.errorMessage());
                next();
            });
        } else if (command == u"drafts"_s) {
            DraftHearingStorage::instance().loadAllDrafts(this, [this](StoreResult<QList<DraftHearing>> done) {
                QStringList keys;
                if (done) {
                    for (const DraftHearing &draft : done.value())
                        keys << draft.phoneKey();
                }
                keys.sort();
                answer(done ? u"drafts "_s + keys.join(u',') : u"error "_s + done.errorMessage());
                next();
            });
        } else if (command == u"quit"_s) {
            QCoreApplication::quit();
        } else {
            answer(u"error unknown command "_s + command);
            next();
        }
    }

    std::deque<QString> m_pending;
    bool m_running = false;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: store_client DATABASE\n", stderr);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QCoreApplication application(argc, argv);
    SqlitePreferencesStore database(QString::fromLocal8Bit(argv[1]));
    PreferencesStore::setInstance(&database);

    Client client;
    // The input is read beside the event loop; each line is handed to it.
    std::thread reader([&client] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString command = QString::fromStdString(line).trimmed();
            QMetaObject::invokeMethod(&client, [&client, command] { client.enqueue(command); }, Qt::QueuedConnection);
            if (command == u"quit"_s)
                return;
        }
        QMetaObject::invokeMethod(&client, [&client] { client.enqueue(u"quit"_s); }, Qt::QueuedConnection);
    });
    reader.detach();
    answer(u"ready"_s);
    const int code = QCoreApplication::exec();
    PreferencesStore::setInstance(nullptr);
    return code;
}
