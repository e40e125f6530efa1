#pragma once

#include "preferences_change.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// The per-user key-value store of texts that the local stores keep their JSON
// in. Values are UTF-8 text, passed as bytes so that tens of megabytes of JSON
// travel without a round trip through UTF-16, and kept exactly as given.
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
