#include "in_memory_preferences_store.h"

#include "services/preferences_store_error.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

std::optional<QByteArray> InMemoryPreferencesStore::read(const QString &key)
{
    const QMutexLocker lock(&m_mutex);
    return lockedRead(key);
}

std::optional<QByteArray> InMemoryPreferencesStore::lockedRead(const QString &key)
{
    m_callers.insert(QThread::currentThread());
    ++m_readCount;
    if (m_failReads)
        throw PreferencesStoreError(u"reads switched off"_s);
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

bool InMemoryPreferencesStore::write(const QString &key, QByteArrayView value)
{
    const QMutexLocker lock(&m_mutex);
    if (!admitWrite(key))
        return false;
    m_values.insert(key, value.toByteArray());
    m_writes[key].append(value.toByteArray());
    ++m_changes;
    return true;
}

bool InMemoryPreferencesStore::remove(const QString &key)
{
    const QMutexLocker lock(&m_mutex);
    if (!admitWrite(key))
        return false;
    m_values.remove(key);
    ++m_changes;
    return true;
}

bool InMemoryPreferencesStore::update(const QString &key, const Updater &change)
{
    const QMutexLocker lock(&m_mutex);
    while (m_held)
        m_released.wait(&m_mutex);
    const PreferencesChange decision =
        change(lockedRead(key), [this](const QString &other) { return lockedRead(other); });
    switch (decision.kind()) {
    case PreferencesChange::Kind::Keep:
        return true;
    case PreferencesChange::Kind::Write:
        if (!admitWrite(key))
            return false;
        m_values.insert(key, decision.value());
        m_writes[key].append(decision.value());
        ++m_changes;
        return true;
    case PreferencesChange::Kind::Remove:
        if (!admitWrite(key))
            return false;
        m_values.remove(key);
        ++m_changes;
        return true;
    }
    return false;
}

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

void InMemoryPreferencesStore::holdWrites()
{
    const QMutexLocker lock(&m_mutex);
    m_held = true;
}

void InMemoryPreferencesStore::releaseWrites()
{
    const QMutexLocker lock(&m_mutex);
    m_held = false;
    m_released.wakeAll();
}

std::optional<QByteArray> InMemoryPreferencesStore::value(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

void InMemoryPreferencesStore::setValue(const QString &key, const QByteArray &value)
{
    const QMutexLocker lock(&m_mutex);
    m_values.insert(key, value);
    ++m_changes;
}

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
    return m_writes.value(key);
}

bool InMemoryPreferencesStore::wasCalledOn(const QThread *thread) const
{
    const QMutexLocker lock(&m_mutex);
    return m_callers.contains(thread);
}
