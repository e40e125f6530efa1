#pragma once

#include "services/store_result.h"

#include <QObject>
#include <QTest>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

// Starts an asynchronous operation with a fresh context object and spins the
// event loop until its callback has run: `start(context, callback)`. Gives
// nullopt when the callback did not come within the time-out.
template <typename Value, typename Start>
std::optional<Value> awaitCallback(Start &&start, int timeoutMs = 10'000)
{
    QObject context;
    std::optional<Value> value;
    start(&context, std::function<void(Value)>([&value](Value result) { value.emplace(std::move(result)); }));
    if (!QTest::qWaitFor([&value] { return value.has_value(); }, timeoutMs))
        return std::nullopt;
    return value;
}

// The same for store operations: a time-out comes back as a failed result.
template <typename T, typename Start>
StoreResult<T> awaitStore(Start &&start, int timeoutMs = 10'000)
{
    std::optional<StoreResult<T>> result = awaitCallback<StoreResult<T>>(std::forward<Start>(start), timeoutMs);
    if (!result)
        return StoreResult<T>::failure(std::make_exception_ptr(std::runtime_error("no callback within the time-out")));
    return std::move(*result);
}
