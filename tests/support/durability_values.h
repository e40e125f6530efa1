#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The values that the crash test's writer stores, one sequence per key: the
// state of key k after step n is fully determined by (k, n), so that the test
// can tell a complete value from a torn one.
namespace DurabilityValues {

inline const std::array<QString, 3> kKeys{
    QStringLiteral("saved_hearings_json_v1"),
    QStringLiteral("hearing_drafts_by_phone_v1"),
    QStringLiteral("lifestyle_draft_v1:common:local"),
};

// Large enough that a kill often lands inside a write.
inline constexpr std::array<qsizetype, 3> kSizes{3'000'000, 300'000, 20'000};

// nullopt: the key is absent (never written yet, or removed at this step).
inline std::optional<QByteArray> valueAt(int key, qint64 step)
{
    if (step == 0 || (key == 2 && step % 5 == 0))
        return std::nullopt;
    static const char *const pieces[] = {"ポ", "ラ", "ニ", "カ", "a", "b", "7", "\\n", "😀"};
    QByteArray value = "{\"key\":" + QByteArray::number(key) + ",\"step\":" + QByteArray::number(step)
        + ",\"pad\":\"";
    value.reserve(kSizes[key] + 16);
    quint64 state = quint64(step) * 0x9E3779B97F4A7C15ull + quint64(key);
    while (value.size() < kSizes[key]) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        value += pieces[(state >> 33) % std::size(pieces)];
    }
    return value + "\"}";
}

} // namespace DurabilityValues
