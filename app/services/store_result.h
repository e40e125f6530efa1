#pragma once

#include "utils/errors.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// The outcome of an asynchronous store operation: its value, or the exception
// it failed with (FormatError, StateError, PreferencesStoreError, ...).
//
// Store operations take a context object and a callback. The callback always
// runs later, from the event loop of the thread that started the operation
// (the UI thread), and only while the context object still exists: a page
// that was destroyed in the meantime is never called back. The callback may
// be empty when the caller does not want the outcome.
template <typename T>
class StoreResult;

class StoreResultBase
{
public:
    bool isOk() const { return !m_error; }
    explicit operator bool() const { return isOk(); }

    // The exception of a failed operation; null on success.
    std::exception_ptr error() const { return m_error; }
    // Rethrows the error of a failed operation; does nothing on success.
    void rethrow() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }
    // True when the operation failed with an exception of type E.
    template <typename E>
    bool failedWith() const
    {
        if (!m_error)
            return false;
        try {
            std::rethrow_exception(m_error);
        } catch (const E &) {
            return true;
        } catch (...) {
            return false;
        }
    }
    // The fixed user-facing message of a failure raised as AppError; "" on
    // success or for any other exception.
    QString errorMessage() const
    {
        if (!m_error)
            return {};
        try {
            std::rethrow_exception(m_error);
        } catch (const AppError &error) {
            return error.message();
        } catch (...) {
            return {};
        }
    }

protected:
    StoreResultBase() = default;
    explicit StoreResultBase(std::exception_ptr error)
        : m_error(std::move(error))
    {
    }

private:
    std::exception_ptr m_error;
};

template <typename T>
class StoreResult final : public StoreResultBase
{
public:
    StoreResult(T value)
        : m_value(std::move(value))
    {
    }
    static StoreResult failure(std::exception_ptr error) { return StoreResult(std::move(error)); }

    // The value; rethrows the error of a failed operation.
    const T &value() const &
    {
        rethrow();
        return *m_value;
    }
    T takeValue()
    {
        rethrow();
        return std::move(*m_value);
    }

private:
    explicit StoreResult(std::exception_ptr error)
        : StoreResultBase(std::move(error))
    {
    }

    std::optional<T> m_value;
};

template <>
class StoreResult<void> final : public StoreResultBase
{
public:
    static StoreResult success() { return StoreResult(); }
    static StoreResult failure(std::exception_ptr error) { return StoreResult(std::move(error)); }

private:
    StoreResult() = default;
    explicit StoreResult(std::exception_ptr error)
        : StoreResultBase(std::move(error))
    {
    }
};

template <typename T>
using StoreCallback = std::function<void(StoreResult<T>)>;

namespace StoreReply {

// Runs `operation` and captures its value or the exception it threw.
template <typename T, typename Operation>
StoreResult<T> capture(Operation &&operation)
{
    try {
        if constexpr (std::is_void_v<T>) {
            operation();
            return StoreResult<void>::success();
        } else {
            return StoreResult<T>(operation());
        }
    } catch (...) {
        return StoreResult<T>::failure(std::current_exception());
    }
}

// Hands `value` to `done` from the event loop of `context`'s thread unless
// `context` is destroyed first. Call it from the thread `context` lives in.
template <typename Value>
void post(QObject *context, std::function<void(Value)> done, Value value)
{
    if (!done)
        return;
    Q_ASSERT(context);
    QMetaObject::invokeMethod(
        context,
        [done = std::move(done), value = std::move(value)]() mutable { done(std::move(value)); },
        Qt::QueuedConnection);
}

} // namespace StoreReply
