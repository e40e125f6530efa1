#pragma once

#include "preferences_change.h"
#include "stored_record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The per-user store that the local stores keep their JSON in: values, UTF-8
// texts under keys, passed as bytes so that megabytes of JSON travel without a
// round trip through UTF-16 and kept exactly as given; and the records of
// RecordTable, one row each with their list columns.
//
// The two record tables were once values of their own (StoredRecords::
// valueKey). Reading that key gives the value as it was written, byte for
// byte: the text stored under it when there is one (written by an earlier
// version, or restored, and not yet moved into rows), else the table's rows
// put together. The stores move such a text into rows themselves.
//
// Implementations are safe to call from any thread: the UI thread and the
// lifestyle draft writer use the same instance.
class PreferencesStore
{
public:
    PreferencesStore() = default;
    virtual ~PreferencesStore() = default;
    Q_DISABLE_COPY_MOVE(PreferencesStore)

    // The stored text, or nullopt when the key is absent. Throws
    // PreferencesStoreError when the store cannot be read.
    virtual std::optional<QByteArray> read(const QString &key) = 0;
    // Each returns false when the store did not take the change; nothing is
    // half-written then.
    virtual bool write(const QString &key, QByteArrayView value) = 0;
    virtual bool remove(const QString &key) = 0;

    // Reads another key from inside an update, in the same transaction.
    using ReadInUpdate = std::function<std::optional<QByteArray>(const QString &key)>;
    using Updater = std::function<PreferencesChange(const std::optional<QByteArray> &value, const ReadInUpdate &read)>;

    // A read-modify-write of `key` as one write transaction: reads the value,
    // lets `change` decide, applies the decision. No other thread or process
    // changes the store in between; one updating at the same time waits for
    // this one and then reads its result. Returns false when the store did not
    // take the change (nothing was changed), also when another process held
    // the store longer than the store waits for it; true when the decision was
    // applied (a Keep included). An exception from `change` abandons the
    // update and is passed on; a read that fails throws PreferencesStoreError,
    // as read() does.
    virtual bool update(const QString &key, const Updater &change) = 0;

    // One transaction over values and records. Each call throws
    // PreferencesStoreError when the store fails, and WriteRefused when it
    // does not take a change.
    class Transaction
    {
    public:
        Transaction() = default;
        virtual ~Transaction() = default;
        Q_DISABLE_COPY_MOVE(Transaction)

        // The text stored under `key` itself, never one put together from
        // rows.
        virtual std::optional<QByteArray> value(const QString &key) = 0;
        virtual void setValue(const QString &key, QByteArrayView value) = 0;
        virtual void removeValue(const QString &key) = 0;

        // Every record of `table` in stored order; with their JSON only when
        // `withJson` (the list needs the columns alone).
        virtual QList<StoredRecord> records(RecordTable table, bool withJson) = 0;
        // The JSON of the last record stored under `key`.
        virtual std::optional<QByteArray> recordJson(RecordTable table, const QString &key) = 0;
        enum class Placement { AtEnd, InPlace, Append };
        // Stores `record`: every record under its key is removed and the new
        // one goes to the end (AtEnd), the one there is replaced where it
        // stands, a new key going to the end (InPlace), or it is added at the
        // end, records under its key kept (Append).
        virtual void putRecord(RecordTable table, const StoredRecord &record, Placement placement) = 0;
        virtual void removeRecords(RecordTable table, const QString &key) = 0;
        virtual void clearRecords(RecordTable table) = 0;
    };
    // Thrown inside a transaction when the store does not take a change.
    struct WriteRefused
    {
    };
    enum class Access { Read, Write };
    // Runs `work` in one transaction. A reading one sees one state of the
    // store; a writing one holds the store's write lock from its start (one
    // writing at the same time waits for it, up to the store's time-out) and
    // applies all of `work` or nothing. Returns false when the store did not
    // take the transaction (nothing changed then): it could not be written,
    // another process held it too long, or a change was refused. An
    // exception from `work` undoes it and is passed on.
    virtual bool transact(Access access, const std::function<void(Transaction &)> &work) = 0;

    // A number that differs from the one read before whenever the stored
    // data may have changed since, by this process or another: pages that
    // show stored data read it again only then. Costs next to nothing; 0 when
    // the store cannot be opened.
    virtual quint64 changeMark() = 0;

    // The store the application uses: the SQLite database at
    // SqlitePreferencesStore::defaultPath(), opened on first use, unless a
    // test installed another.
    static PreferencesStore &instance();
    // Installs `store` (not owned) as the shared instance; nullptr goes back
    // to the default. Tests only.
    static void setInstance(PreferencesStore *store);
};
