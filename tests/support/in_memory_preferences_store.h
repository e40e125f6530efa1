#pragma once

#include "services/preferences_store.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QThread>
#include <QWaitCondition>

// A preferences store in memory that tests can make misbehave. Safe to use
// from the lifestyle draft writer thread as well as the test's thread.
class InMemoryPreferencesStore final : public PreferencesStore
{
public:
    InMemoryPreferencesStore() = default;
    Q_DISABLE_COPY_MOVE(InMemoryPreferencesStore)

    std::optional<QByteArray> read(const QString &key) override;
    bool write(const QString &key, QByteArrayView value) override;
    bool remove(const QString &key) override;
    // Atomic like the real store's: the whole update runs under the lock.
    bool update(const QString &key, const Updater &change) override;
    bool transact(Access access, const std::function<void(Transaction &)> &work) override;
    // Counts every change, setValue() included: that is another copy of the
    // program writing.
    quint64 changeMark() override;

    // Writes and removals return false and change nothing.
    void setRefuseWrites(bool refuse);
    // The same for one key only.
    void refuseWritesOf(const QString &key);
    // Reads throw PreferencesStoreError.
    void setFailReads(bool fail);
    // Writes, removals and updates wait, on whatever thread they run, until
    // released.
    void holdWrites();
    void releaseWrites();

    // Direct access that bypasses the switches and the counters. A record
    // table's key gives its rows put together, as the real store's read
    // does, once the table was written.
    std::optional<QByteArray> value(const QString &key) const;
    void setValue(const QString &key, const QByteArray &value);
    QString text(const QString &key) const { return QString::fromUtf8(value(key).value_or(QByteArray())); }

    // Reads, updates and transactions that read included (a transaction
    // counts once); writes and removals, updates that changed their key and
    // each change in a transaction included.
    int readCount() const;
    int writeCount() const;
    // Every value stored under `key` by a write that succeeded, in order; for
    // a record table's key, the table put together after each transaction
    // that changed it.
    QList<QByteArray> writesOf(const QString &key) const;
    // Whether any read, write, removal or update ran on `thread`.
    bool wasCalledOn(const QThread *thread) const;

private:
    class FakeTransaction;
    struct Table
    {
        QList<StoredRecord> rows;
        // Written once: its key reads as the rows put together from then on.
        bool written = false;
    };
    struct Contents
    {
        QHash<QString, QByteArray> values;
        Table tables[2];
    };
    static Table &tableOf(Contents &contents, RecordTable table) { return contents.tables[int(table)]; }
    // With m_mutex held: the value of `key`, a table's rows put together.
    static std::optional<QByteArray> valueIn(const Contents &contents, const QString &key);

    // With m_mutex held: waits while writes are held, counts the write and
    // says whether it may go ahead.
    bool admitWrite(const QString &key);
    std::optional<QByteArray> lockedRead(const QString &key);

    mutable QMutex m_mutex;
    QWaitCondition m_released;
    Contents m_contents;
    QHash<QString, QList<QByteArray>> m_writes;
    QSet<QString> m_refusedKeys;
    QSet<const QThread *> m_callers;
    bool m_refuseWrites = false;
    bool m_failReads = false;
    bool m_held = false;
    int m_readCount = 0;
    int m_writeCount = 0;
    quint64 m_changes = 0;
};
