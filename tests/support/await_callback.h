#pragma once

#include <QObject>
#include <QTest>

#include <functional>
#include <optional>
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
    QTest::qWaitFor([&value] { return value.has_value(); }, timeoutMs);
    return value;
}
