#pragma once

#include "services/store_result.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>

// A broken promise of the code under test: reported like a crash, so that
// libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);              \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

namespace Fuzz {

// One application object for the whole run: the stores hand their results
// to the thread of a context object through its event loop.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
}

// Starts a store operation and handles events until its callback has run.
template <typename T, typename Start>
StoreResult<T> await(Start &&start)
{
    QObject context;
    std::optional<StoreResult<T>> result;
    start(&context, StoreCallback<T>([&result](StoreResult<T> value) { result.emplace(std::move(value)); }));
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::move(*result);
}

inline std::string_view bytes(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// Any bytes as text, the way a store or a pasted text hands them over.
inline QString text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace Fuzz
