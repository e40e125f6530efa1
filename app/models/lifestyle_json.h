#pragma once

#include "utils/json.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <string_view>

// Forgiving readers for the lifestyle reflection's JSON: a stored reflection
// must always load, so a missing or mistyped member quietly takes its default.
namespace LifestyleJson {

inline QString text(const Json &object, std::string_view key)
{
    const Json *value = JsonUtil::member(object, key);
    if (!value || !value->is_string())
        return QString();
    return JsonUtil::toQString(value->get_ref<const std::string &>());
}

inline bool flag(const Json &object, std::string_view key)
{
    const Json *value = JsonUtil::member(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

// Only JSON integers count; 2.5 and also 5.0 are not steps.
inline int clampedInt(const Json &object, std::string_view key, int low, int high)
{
    const Json *value = JsonUtil::member(object, key);
    if (!value)
        return low;
    if (value->is_number_unsigned())
        return int(std::min<std::uint64_t>(value->get<std::uint64_t>(), std::uint64_t(high)));
    if (value->is_number_integer())
        return int(std::clamp<std::int64_t>(value->get<std::int64_t>(), low, high));
    return low;
}

} // namespace LifestyleJson
