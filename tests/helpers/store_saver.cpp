// One copy of the program saving, for the test of two copies saving at once:
//   store_saver DATABASE NAME ROUNDS [--without-transaction]
// Prints "ready", waits for a line on its input, then saves ROUNDS finished
// interviews (ids NAME-0, NAME-1, …; NAME is digits) and as many telephone
// drafts (numbers from StoreSaverNames::phone) through the stores, one after
// the other, and prints "hearing ID" or "draft DIGITS" for each save that
// reported success and "error MESSAGE" for one that did not.
//
// --without-transaction makes the store's updates and write transactions a
// read followed by a separate write of what was read and changed, as the
// stores saved before: the test must see that lose saves, or it could not
// tell.

#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/sqlite_preferences_store.h"
#include "support/record_list.h"
#include "support/store_saver_names.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The tables and values as one transaction read them, changed in memory.
class Snapshot final : public PreferencesStore::Transaction
{
public:
    explicit Snapshot(PreferencesStore &store)
        : m_store(store)
    {
    }

    void take(Transaction &t)
    {
        for (const RecordTable table : {RecordTable::SavedHearings, RecordTable::PhoneDrafts})
            m_rows[int(table)] = t.records(table, true);
    }
    void writeBack(Transaction &t)
    {
        for (const auto &[key, value] : m_values) {
            if (value)
                t.setValue(key, *value);
            else
                t.removeValue(key);
        }
        for (const RecordTable table : {RecordTable::SavedHearings, RecordTable::PhoneDrafts}) {
            if (!m_changed[int(table)])
                continue;
            t.clearRecords(table);
            for (const StoredRecord &row : m_rows[int(table)])
                t.putRecord(table, row, Placement::Append);
        }
    }

    std::optional<QByteArray> value(const QString &key) override
    {
        for (const auto &[changed, value] : m_values) {
            if (changed == key)
                return value;
        }
        std::optional<QByteArray> stored;
        m_store.transact(PreferencesStore::Access::Read, [&](Transaction &t) { stored = t.value(key); });
        return stored;
    }
    void setValue(const QString &key, QByteArrayView value) override { m_values.append({key, value.toByteArray()}); }
    void removeValue(const QString &key) override { m_values.append({key, std::nullopt}); }
    QList<StoredRecord> records(RecordTable table, bool) override { return m_rows[int(table)]; }
    std::optional<QByteArray> recordJson(RecordTable table, const QString &key) override
    {
        std::optional<QByteArray> json;
        for (const StoredRecord &row : m_rows[int(table)]) {
            if (row.key == key)
                json = row.json;
        }
        return json;
    }
    void putRecord(RecordTable table, const StoredRecord &record, Placement placement) override
    {
        m_changed[int(table)] = true;
        RecordList::put(m_rows[int(table)], record, placement);
    }
    void removeRecords(RecordTable table, const QString &key) override
    {
        m_changed[int(table)] = true;
        m_rows[int(table)].removeIf([&key](const StoredRecord &row) { return row.key == key; });
    }
    void clearRecords(RecordTable table) override
    {
        m_changed[int(table)] = true;
        m_rows[int(table)].clear();
    }

private:
    PreferencesStore &m_store;
    QList<StoredRecord> m_rows[2];
    bool m_changed[2] = {false, false};
    QList<std::pair<QString, std::optional<QByteArray>>> m_values;
};

// Reads and writes in separate transactions: another process can write in between.
class SplitUpdateStore final : public PreferencesStore
{
public:
    explicit SplitUpdateStore(PreferencesStore &store)
        : m_store(store)
    {
    }

    std::optional<QByteArray> read(const QString &key) override { return m_store.read(key); }
    bool write(const QString &key, QByteArrayView value) override { return m_store.write(key, value); }
    bool remove(const QString &key) override { return m_store.remove(key); }
    bool update(const QString &key, const Updater &change) override
    {
        const PreferencesChange decision =
            change(m_store.read(key), [this](const QString &other) { return m_store.read(other); });
        switch (decision.kind()) {
        case PreferencesChange::Kind::Keep:
            return true;
        case PreferencesChange::Kind::Write:
            return m_store.write(key, decision.value());
        case PreferencesChange::Kind::Remove:
            return m_store.remove(key);
        }
        return false;
    }
    // A write works on a copy of what a first transaction read, and a second
    // one writes the changed tables back whole: a save of the other copy in
    // between is lost, as it was when each list was one value.
    bool transact(Access access, const std::function<void(Transaction &)> &work) override
    {
        if (access == Access::Read)
            return m_store.transact(access, work);
        Snapshot snapshot(m_store);
        if (!m_store.transact(Access::Read, [&snapshot](Transaction &t) { snapshot.take(t); }))
            return false;
        try {
            work(snapshot);
        } catch (const WriteRefused &) {
            return false;
        }
        return m_store.transact(Access::Write, [&snapshot](Transaction &t) { snapshot.writeBack(t); });
    }
    quint64 changeMark() override { return m_store.changeMark(); }

private:
    PreferencesStore &m_store;
};

void report(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4 || (argc == 5 && std::strcmp(argv[4], "--without-transaction") != 0) || argc > 5) {
        std::fputs("usage: store_saver DATABASE NAME ROUNDS [--without-transaction]\n", stderr);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QCoreApplication application(argc, argv);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const int rounds = QByteArray(argv[3]).toInt();

    SqlitePreferencesStore database(QString::fromLocal8Bit(argv[1]));
    SplitUpdateStore split(database);
    PreferencesStore::setInstance(argc == 5 ? static_cast<PreferencesStore *>(&split) : &database);

    report(u"ready"_s);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 3;

    QObject context;
    int round = 0;
    std::function<void()> next;
    next = [&] {
        if (round == rounds) {
            QCoreApplication::quit();
            return;
        }
        const QString id = u"%1-%2"_s.arg(name).arg(round);
        HearingFormData record;
        record.customerName = id;
        record.phone = StoreSaverNames::phone(name, round);
        ++round;
        HearingStorage::instance().upsert(
            SavedHearing::createNew(record, id), &context, [&, id, record](StoreResult<void> stored) mutable {
                report(stored ? u"hearing "_s + id : u"error "_s + stored.errorMessage());
                DraftHearingStorage::instance().saveDraft(
                    record, u"basic_info"_s, &context, [&, record](StoreResult<bool> saved) {
                        report(saved && saved.value()
                                   ? u"draft "_s + DraftHearingStorage::normalizePhone(record.phone)
                                   : u"error "_s + saved.errorMessage());
                        next();
                    });
            });
    };
    QMetaObject::invokeMethod(&context, next, Qt::QueuedConnection);
    const int code = QCoreApplication::exec();
    PreferencesStore::setInstance(nullptr);
    return code;
}
