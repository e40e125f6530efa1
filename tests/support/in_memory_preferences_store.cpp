/*
 * Keeps plain values and record tables in memory behind one mutex, and counts and logs accesses so
 * tests can check them. Direct writes go through admitWrite(), which can block or refuse them;
 * transactions apply the same switches themselves, work on a copy and replace the contents only on
 * success. A table can also be read as a single value, composed from its rows. Callbacks given to
 * update() and transact() run with the mutex held, so they must use the reader or transaction
 * passed to them: calling the store's public methods there would deadlock.
 */
#include "in_memory_preferences_store.h"

#include "record_list.h"
#include "services/preferences_store_error.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

std::optional<QByteArray> InMemoryPreferencesStore::read(const QString &key)
{
    const QMutexLocker lock(&m_mutex);
    return lockedRead(key);
}

// The caller must hold the mutex. Each lookup counts as a read, so an update() that also looks at
// one other key adds two.
std::optional<QByteArray> InMemoryPreferencesStore::lockedRead(const QString &key)
{
    m_callers.insert(QThread::currentThread());
    ++m_readCount;
    // The failed attempt has already been counted.
    if (m_failReads)
        throw PreferencesStoreError(u"reads switched off"_s);
    return valueIn(m_contents, key);
}

// A plain value stored under the key wins over the table rows. Touches no counters and ignores the
// failure switch, which lets value() inspect the store unnoticed.
std::optional<QByteArray> InMemoryPreferencesStore::valueIn(const Contents &contents, const QString &key)
{
    const auto it = contents.values.constFind(key);
    if (it != contents.values.cend())
        return *it;
    RecordTable table;
    if (!StoredRecords::isValueKey(key, &table))
        return std::nullopt;
    const Table &rows = contents.tables[int(table)];
    // A table that was written and then emptied still reads as a value with no records; only one
    // never touched reads as absent.
    if (!rows.written && rows.rows.isEmpty())
        return std::nullopt;
    StoredRecords::ValueWriter writer(table);
    for (const StoredRecord &row : rows.rows)
        writer.add(row.key, row.json);
    return writer.finish();
}

bool InMemoryPreferencesStore::write(const QString &key, QByteArrayView value)
{
    const QMutexLocker lock(&m_mutex);
    if (!admitWrite(key))
        return false;
    m_contents.values.insert(key, value.toByteArray());
    m_writes[key].append(value.toByteArray());
    ++m_changes;
    return true;
}

bool InMemoryPreferencesStore::remove(const QString &key)
{
    const QMutexLocker lock(&m_mutex);
    if (!admitWrite(key))
        return false;
    m_contents.values.remove(key);
    ++m_changes;
    return true;
}

bool InMemoryPreferencesStore::update(const QString &key, const Updater &change)
{
    const QMutexLocker lock(&m_mutex);
    // Waits before reading, so the decision rests on what the store holds after the release. The
    // mutex then stays locked until the change is stored, and nothing can slip in between.
    while (m_held)
        m_released.wait(&m_mutex);
    const PreferencesChange decision =
        change(lockedRead(key), [this](const QString &other) { return lockedRead(other); });
    switch (decision.kind()) {
    // Keeping the value succeeds without counting as a write, even while writes are refused.
    case PreferencesChange::Kind::Keep:
        return true;
    case PreferencesChange::Kind::Write:
        if (!admitWrite(key))
            return false;
        m_contents.values.insert(key, decision.value());
        m_writes[key].append(decision.value());
        ++m_changes;
        return true;
    case PreferencesChange::Kind::Remove:
        if (!admitWrite(key))
            return false;
        m_contents.values.remove(key);
        ++m_changes;
        return true;
    }
    return false;
}

// Needs the mutex held, but gives it up while waiting, so the contents may differ on return. The
// thread is noted before the wait, which makes a blocked caller visible to wasCalledOn(). Refused
// attempts count as writes too.
bool InMemoryPreferencesStore::admitWrite(const QString &key)
{
    m_callers.insert(QThread::currentThread());
    while (m_held)
        m_released.wait(&m_mutex);
    ++m_writeCount;
    return !m_refuseWrites && !m_refusedKeys.contains(key);
}

void InMemoryPreferencesStore::setRefuseWrites(bool refuse)
{
    const QMutexLocker lock(&m_mutex);
    m_refuseWrites = refuse;
}

void InMemoryPreferencesStore::refuseWritesOf(const QString &key)
{
    const QMutexLocker lock(&m_mutex);
    m_refusedKeys.insert(key);
}

void InMemoryPreferencesStore::setFailReads(bool fail)
{
    const QMutexLocker lock(&m_mutex);
    m_failReads = fail;
}

// Reads go on during a hold, because waiting on the condition unlocks the mutex.
void InMemoryPreferencesStore::holdWrites()
{
    const QMutexLocker lock(&m_mutex);
    m_held = true;
}

void InMemoryPreferencesStore::releaseWrites()
{
    const QMutexLocker lock(&m_mutex);
    m_held = false;
    // Wakes every waiting writer, not just one, since a hold may have stopped several threads.
    m_released.wakeAll();
}

std::optional<QByteArray> InMemoryPreferencesStore::value(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    return valueIn(m_contents, key);
}

// Sets up contents directly: no hold, refusal, write count or log entry applies, but the change
// mark still moves.
void InMemoryPreferencesStore::setValue(const QString &key, const QByteArray &value)
{
    const QMutexLocker lock(&m_mutex);
    m_contents.values.insert(key, value);
    ++m_changes;
}

// Works on a copy of the contents, which the store takes only when the
// whole transaction succeeded.
class InMemoryPreferencesStore::FakeTransaction final : public PreferencesStore::Transaction
{
public:
    FakeTransaction(InMemoryPreferencesStore &store, Contents contents, Access access)
        : m_store(store)
        , m_contents(std::move(contents))
        , m_access(access)
    {
    }

    Contents &contents() { return m_contents; }
    const QList<std::pair<QString, QByteArray>> &valueWrites() const { return m_valueWrites; }
    bool changed(RecordTable table) const { return m_changedTables[int(table)]; }
    bool anyChange() const { return m_anyChange; }

    std::optional<QByteArray> value(const QString &key) override
    {
        countRead();
        // Looks at plain values only; unlike valueIn(), it composes nothing from the tables.
        const auto it = m_contents.values.constFind(key);
        return it == m_contents.values.cend() ? std::nullopt : std::optional<QByteArray>(*it);
    }
    void setValue(const QString &key, QByteArrayView value) override
    {
        admit(key);
        m_contents.values.insert(key, value.toByteArray());
        m_valueWrites.append({key, value.toByteArray()});
    }
    void removeValue(const QString &key) override
    {
        admit(key);
        m_contents.values.remove(key);
    }
    QList<StoredRecord> records(RecordTable table, bool withJson) override
    {
        countRead();
        QList<StoredRecord> rows = tableOf(m_contents, table).rows;
        if (!withJson) {
            for (StoredRecord &row : rows)
                row.json.clear();
        }
        return rows;
    }
    std::optional<QByteArray> recordJson(RecordTable table, const QString &key) override
    {
        countRead();
        const QList<StoredRecord> &rows = tableOf(m_contents, table).rows;
        // Searches from the end, so the last row wins if a key occurs twice.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            if (it->key == key)
                return it->json;
        }
        return std::nullopt;
    }
    void putRecord(RecordTable table, const StoredRecord &record, Placement placement) override
    {
        admitRecords(table);
        RecordList::put(tableOf(m_contents, table).rows, record, placement);
    }
    void removeRecords(RecordTable table, const QString &key) override
    {
        admitRecords(table);
        tableOf(m_contents, table).rows.removeIf([&key](const StoredRecord &row) { return row.key == key; });
    }
    void clearRecords(RecordTable table) override
    {
        admitRecords(table);
        tableOf(m_contents, table).rows.clear();
    }

private:
    // A transaction is one read of the store, however many rows it reads.
    void countRead()
    {
        // The first read sets the flag and counts; three reads in one transaction add one to the
        // read count.
        if (!std::exchange(m_counted, true))
            ++m_store.m_readCount;
        if (m_store.m_failReads)
            throw PreferencesStoreError(u"reads switched off"_s);
    }
    // A transaction is one write, however many rows it changes.
    void admit(const QString &key)
    {
        if (m_access != Access::Write || m_store.m_refuseWrites || m_store.m_refusedKeys.contains(key)) {
            // Counted here because transact() returns before its own count when it catches the
            // refusal.
            ++m_store.m_writeCount;
            throw WriteRefused();
        }
        m_anyChange = true;
    }
    void admitRecords(RecordTable table)
    {
        admit(StoredRecords::valueKey(table).toString());
        // Set even when no row matches or the table was already empty, so a cleared table reads as
        // empty rather than absent.
        tableOf(m_contents, table).written = true;
        m_changedTables[int(table)] = true;
    }

    InMemoryPreferencesStore &m_store;
    Contents m_contents;
    const Access m_access;
    bool m_changedTables[2] = {false, false};
    bool m_anyChange = false;
    bool m_counted = false;
    QList<std::pair<QString, QByteArray>> m_valueWrites;
};

bool InMemoryPreferencesStore::transact(Access access, const std::function<void(Transaction &)> &work)
{
    const QMutexLocker lock(&m_mutex);
    m_callers.insert(QThread::currentThread());
    if (access == Access::Write) {
        while (m_held)
            m_released.wait(&m_mutex);
    }
    FakeTransaction transaction(*this, m_contents, access);
    try {
        // A refusal becomes a false result. Other exceptions, such as a failed read, pass to the
        // caller; either way the copy is dropped and the store stays as it was.
        work(transaction);
    } catch (const WriteRefused &) {
        return false;
    }
    // A transaction that changed nothing succeeds without counting as a write or moving the change
    // mark.
    if (!transaction.anyChange())
        return true;
    ++m_writeCount;
    m_contents = std::move(transaction.contents());
    for (const auto &[key, value] : transaction.valueWrites())
        m_writes[key].append(value);
    for (const RecordTable table : {RecordTable::SavedHearings, RecordTable::PhoneDrafts}) {
        // Logs the whole resulting table as one value, as if it had been written under its key:
        // putting two records in one transaction adds one entry.
        if (transaction.changed(table)) {
            const QString key = StoredRecords::valueKey(table).toString();
            m_writes[key].append(valueIn(m_contents, key).value_or(QByteArray()));
        }
    }
    ++m_changes;
    return true;
}

// Moves once per successful write, removal or changing transaction, even if the new value equals
// the old.
quint64 InMemoryPreferencesStore::changeMark()
{
    const QMutexLocker lock(&m_mutex);
    return m_changes;
}

int InMemoryPreferencesStore::readCount() const
{
    const QMutexLocker lock(&m_mutex);
    return m_readCount;
}

int InMemoryPreferencesStore::writeCount() const
{
    const QMutexLocker lock(&m_mutex);
    return m_writeCount;
}

QList<QByteArray> InMemoryPreferencesStore::writesOf(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    // Holds accepted writes in order; refused writes and removals of plain values leave no entry.
    return m_writes.value(key);
}

bool InMemoryPreferencesStore::wasCalledOn(const QThread *thread) const
{
    const QMutexLocker lock(&m_mutex);
    return m_callers.contains(thread);
}
