#include "json.h"

#include "errors.h"

#include <QStringDecoder>

#include <vector>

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

QString toQString(std::string_view utf8)
{
    if (utf8.starts_with("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
    }
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

namespace {

// The code unit of the four hexadecimal digits at `at`, or -1.
int escapedUnit(std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return -1;
    int unit = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'             ? c - 'a' + 10
            : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                               : -1;
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

struct TextScan
{
    bool tooDeep = false;
    // Where each "\uXXXX" of a lone surrogate starts.
    std::vector<std::size_t> loneSurrogates;
};

// One pass over the text before the parser sees it: how deep it nests, and
// the surrogate escapes that have no partner. Malformed text is left for the
// parser to reject.
TextScan scanText(std::string_view text)
{
    TextScan scan;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > JsonUtil::kMaxDepth) {
                    scan.tooDeep = true;
                    return scan;
                }
            } else if (c == ']' || c == '}') {
                --depth;
            }
            continue;
        }
        if (c == '"') {
            inString = false;
        } else if (c == '\\') {
            if (i + 1 < text.size() && text[i + 1] == 'u') {
                const int unit = escapedUnit(text, i + 2);
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    const bool paired = i + 7 < text.size() && text[i + 6] == '\\' && text[i + 7] == 'u'
                        && escapedUnit(text, i + 8) >= 0xDC00 && escapedUnit(text, i + 8) <= 0xDFFF;
                    if (!paired)
                        scan.loneSurrogates.push_back(i);
                    i += paired ? 11 : 5;
                    continue;
                }
                if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    scan.loneSurrogates.push_back(i);
                    i += 5;
                    continue;
                }
            }
            ++i; // the escaped character
        }
    }
    return scan;
}

} // namespace

Json parse(std::string_view utf8, const QString &errorMessage)
{
    const TextScan scan = scanText(utf8);
    if (scan.tooDeep)
        throw FormatError(errorMessage);
    try {
        if (scan.loneSurrogates.empty())
            return Json::parse(utf8.begin(), utf8.end());
        std::string mended(utf8);
        for (const std::size_t at : scan.loneSurrogates)
            mended.replace(at, 6, "\\ufffd");
        return Json::parse(mended.begin(), mended.end());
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
