#include "json.h"

#include "errors.h"

using namespace Qt::StringLiterals;

namespace JsonUtil {

std::string dump(const Json &value)
{
    // nlohmann's compact form already escapes exactly the quotation mark, the
    // reverse solidus and control characters (lowercase \u00xx) when
    // ensure_ascii is off. Invalid UTF-8 cannot come from QString.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QString dumpText(const Json &value)
{
    return toQString(dump(value));
}

Json parse(std::string_view utf8, const QString &errorMessage)
{
    try {
        return Json::parse(utf8.begin(), utf8.end());
    } catch (const Json::exception &) {
        throw FormatError(errorMessage);
    }
}

QString scalarText(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QString();
    case Json::value_t::string:
        return toQString(value.get_ref<const std::string &>());
    default:
        return toQString(dump(value));
    }
}

const Json *member(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

static QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

Json takeObjectMember(Json &object, std::string_view key)
{
    const auto it = object.is_object() ? object.find(key) : object.end();
    if (it == object.end() || !it->is_object())
        throw TypeError(u"\"%1\" must be an object"_s.arg(keyText(key)));
    return std::move(*it);
}

QString textMember(const Json &object, std::string_view key, const QString &fallback)
{
    const Json *value = member(object, key);
    if (!value || value->is_null())
        return fallback;
    if (!value->is_string())
        throw TypeError(u"\"%1\" must be a string"_s.arg(keyText(key)));
    return toQString(value->get_ref<const std::string &>());
}

bool boolMember(const Json &object, std::string_view key)
{
    const Json *value = member(object, key);
    if (!value || value->is_null())
        return false;
    if (!value->is_boolean())
        throw TypeError(u"\"%1\" must be a boolean"_s.arg(keyText(key)));
    return value->get<bool>();
}

} // namespace JsonUtil
