#include "json.h"

#include "errors.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace JsonUtil {

namespace {

// Writes the compact form of nlohmann's dump(), except that a number kept as
// its text (rawNumberText) is written as that text. Scalars go through nlohmann's
// own serializer, so strings and numbers come out exactly as dump() writes
// them.
class Writer final
{
public:
    explicit Writer(std::string &out)
        : m_out(out)
        , m_scalars(nlohmann::detail::output_adapter<char, std::string>(out), ' ', Json::error_handler_t::replace)
    {
    }

    void write(const Json &value)
    {
        switch (value.type()) {
        case Json::value_t::object: {
            m_out.push_back('{');
            bool first = true;
            for (const auto &[key, member] : value.get_ref<const Json::object_t &>()) {
                if (!first)
                    m_out.push_back(',');
                first = false;
                writeKey(key);
                m_out.push_back(':');
                write(member);
            }
            m_out.push_back('}');
            return;
        }
        case Json::value_t::array: {
            m_out.push_back('[');
            bool first = true;
            for (const Json &element : value.get_ref<const Json::array_t &>()) {
                if (!first)
                    m_out.push_back(',');
                first = false;
                write(element);
            }
            m_out.push_back(']');
            return;
        }
        case Json::value_t::binary:
            if (const std::optional<std::string_view> text = rawNumberText(value)) {
                m_out.append(*text);
                return;
            }
            break;
        default:
            break;
        }
        m_scalars.dump(value, false, false, 0);
    }

private:
    void writeKey(const std::string &key)
    {
        const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
        });
        if (plain) {
            m_out.push_back('"');
            m_out.append(key);
            m_out.push_back('"');
        } else {
            m_scalars.dump(Json(key), false, false, 0);
        }
    }

    std::string &m_out;
    nlohmann::detail::serializer<Json> m_scalars;
};

} // namespace

std::string dump(const Json &value)
{
    // nlohmann's compact form escapes exactly the quotation mark, the reverse
    // solidus and control characters (lowercase \u00xx) when ensure_ascii is
    // off. Invalid UTF-8 cannot come from QString.
    std::string out;
    Writer(out).write(value);
    return out;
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

struct TextSpan
{
    std::size_t start = 0;
    std::size_t length = 0;
};

struct TextScan
{
    bool tooDeep = false;
    // Where each "\uXXXX" of a lone surrogate starts.
    std::vector<std::size_t> loneSurrogates;
    // Number tokens beyond what a double holds ("1e400"), which the parser
    // would refuse as a whole.
    std::vector<TextSpan> hugeNumbers;
    std::size_t longestNumber = 0;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the JSON number `token` is too large for a double (a value too
// small for one reads as zero or a subnormal, which the parser takes).
// Malformed tokens are left for the parser to reject.
bool overflowsDouble(std::string_view token)
{
    std::size_t i = token.starts_with('-') ? 1 : 0;
    const std::size_t intStart = i;
    while (i < token.size() && isDigit(token[i]))
        ++i;
    const std::string_view integer = token.substr(intStart, i - intStart);
    // JSON's grammar: no leading zero, digits after the point.
    if (integer.empty() || (integer.size() > 1 && integer.front() == '0'))
        return false;
    std::string_view fraction;
    if (i < token.size() && token[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < token.size() && isDigit(token[i]))
            ++i;
        fraction = token.substr(fracStart, i - fracStart);
        if (fraction.empty())
            return false;
    }
    long long exponent = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        const bool negative = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+'))
            ++i;
        if (i == token.size())
            return false;
        for (; i < token.size() && isDigit(token[i]); ++i)
            exponent = std::min(exponent * 10 + (token[i] - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    if (i != token.size())
        return false;
    // The power of ten of the first significant digit.
    long long magnitude = 0;
    const std::size_t firstInteger = integer.find_first_not_of('0');
    if (firstInteger != std::string_view::npos) {
        magnitude = static_cast<long long>(integer.size() - firstInteger) - 1;
    } else {
        const std::size_t firstFraction = fraction.find_first_not_of('0');
        if (firstFraction == std::string_view::npos)
            return false; // zero
        magnitude = -static_cast<long long>(firstFraction) - 1;
    }
    const long long power = magnitude + exponent;
    if (power != 308)
        return power > 308;
    double value = 0;
    return std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc::result_out_of_range;
}

// One pass over the text before the parser sees it: whether it nests deeper
// than `maxDepth`, and the surrogate escapes that have no partner. Malformed
// text is left for the parser to reject.
TextScan scanText(std::string_view text, int maxDepth)
{
    TextScan scan;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            if (c == '-' || isDigit(c)) {
                std::size_t end = i + 1;
                while (end < text.size()
                       && (isDigit(text[end]) || text[end] == '.' || text[end] == 'e' || text[end] == 'E'
                           || text[end] == '+' || text[end] == '-'))
                    ++end;
                if (overflowsDouble(text.substr(i, end - i)))
                    scan.hugeNumbers.push_back({i, end - i});
                scan.longestNumber = std::max(scan.longestNumber, end - i);
                i = end - 1;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > maxDepth) {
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

namespace {

// Stand-ins for number tokens that the parser would refuse, each mapped to
// the token it stands for.
using HugeNumbers = std::map<std::string, std::string, std::less<>>;

// Builds the document like nlohmann's own parser, except that a number whose
// text would not come back the same from dump() (more digits than a double
// holds, "1.50", "1E3", "1e400") is kept as its text.
class KeepingNumbersParser final
{
public:
    KeepingNumbersParser(Json &root, const HugeNumbers &hugeNumbers)
        : m_dom(root, true)
        , m_serializer(nlohmann::detail::output_adapter<char, std::string>(m_written), ' ')
        , m_hugeNumbers(hugeNumbers)
    {
    }

    bool null() { return m_dom.null(); }
    bool boolean(bool value) { return m_dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return m_dom.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return m_dom.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const std::string &text)
    {
        if (!m_hugeNumbers.empty()) {
            if (const auto huge = m_hugeNumbers.find(text); huge != m_hugeNumbers.end())
                return keepText(huge->second);
        }
        m_written.clear();
        m_serializer.dump(Json(value), false, false, 0);
        if (m_written == text)
            return m_dom.number_float(value, text);
        return keepText(text);
    }
    bool string(std::string &value) { return m_dom.string(value); }
    bool binary(Json::binary_t &value) { return m_dom.binary(value); }
    bool start_object(std::size_t elements) { return m_dom.start_object(elements); }
    bool key(std::string &value) { return m_dom.key(value); }
    bool end_object() { return m_dom.end_object(); }
    bool start_array(std::size_t elements) { return m_dom.start_array(elements); }
    bool end_array() { return m_dom.end_array(); }
    template<class Exception>
    bool parse_error(std::size_t position, const std::string &token, const Exception &error)
    {
        return m_dom.parse_error(position, token, error);
    }

private:
    bool keepText(std::string_view text)
    {
        Json::binary_t raw(std::vector<std::uint8_t>(text.begin(), text.end()), kRawNumberSubtype);
        return m_dom.binary(raw);
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    std::string m_written;
    nlohmann::detail::serializer<Json> m_serializer;
    const HugeNumbers &m_hugeNumbers;
};

Json parseKeepingNumbers(std::string_view text, const HugeNumbers &hugeNumbers)
{
    Json root;
    KeepingNumbersParser parser(root, hugeNumbers);
    Json::sax_parse(text.begin(), text.end(), &parser);
    return root;
}

} // namespace

// parse() of a text that stands below the top: it may nest `maxDepth` levels.
static Json parseNested(std::string_view utf8, const QString &errorMessage, int maxDepth)
{
    const TextScan scan = scanText(utf8, maxDepth);
    if (scan.tooDeep)
        throw FormatError(errorMessage);
    try {
        if (scan.loneSurrogates.empty() && scan.hugeNumbers.empty())
            return parseKeepingNumbers(utf8, {});
        // Lone surrogates become U+FFFD; a huge number becomes a zero longer
        // than any number token of the text (so it stands for nothing else)
        // and is read back as the text it replaced.
        std::vector<std::pair<TextSpan, std::string>> edits;
        for (const std::size_t at : scan.loneSurrogates)
            edits.push_back({{at, 6}, "\\ufffd"});
        HugeNumbers hugeNumbers;
        const std::string zeros(scan.longestNumber + 1, '0');
        for (const TextSpan &span : scan.hugeNumbers) {
            std::string standIn = "0e" + zeros + std::to_string(hugeNumbers.size());
            hugeNumbers.emplace(standIn, std::string(utf8.substr(span.start, span.length)));
            edits.push_back({span, std::move(standIn)});
        }
        std::sort(edits.begin(), edits.end(),
                  [](const auto &a, const auto &b) { return a.first.start < b.first.start; });
        std::string mended;
        mended.reserve(utf8.size() + edits.size() * (zeros.size() + 8));
        std::size_t copied = 0;
        for (const auto &[span, replacement] : edits) {
            mended.append(utf8.substr(copied, span.start - copied));
            mended.append(replacement);
            copied = span.start + span.length;
        }
        mended.append(utf8.substr(copied));
        return parseKeepingNumbers(mended, hugeNumbers);
    } catch (const Json::exception &) {
        throw FormatError(errorMessage);
    }
}

Json parse(std::string_view utf8, const QString &errorMessage)
{
    return parseNested(utf8, errorMessage, kMaxDepth);
}

namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::size_t skipSpace(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

// One past the string that opens at `at`, or kNone when it does not close.
std::size_t endOfString(std::string_view text, std::size_t at)
{
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return kNone;
}

// One past the object or array that opens at `at` (brackets inside strings
// do not count), or kNone when it does not close. Whether it is JSON is for
// the parser to say.
std::size_t endOfContainer(std::string_view text, std::size_t at)
{
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = endOfString(text, i);
            if (i == kNone)
                return kNone;
            --i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return kNone;
}

} // namespace

void forEachMember(std::string_view utf8, bool object, const QString &errorMessage,
                   const std::function<void(const Json *key, const Json &value)> &member)
{
    const auto fail = [&errorMessage] { throw FormatError(errorMessage); };
    // What stands between the members is checked here as the parser checks
    // it: a byte-order mark, white space, one comma between members.
    std::size_t at = utf8.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    at = skipSpace(utf8, at);
    if (at == utf8.size() || utf8[at] != (object ? '{' : '['))
        fail();
    const char close = object ? '}' : ']';
    at = skipSpace(utf8, at + 1);
    if (at < utf8.size() && utf8[at] == close) {
        at = skipSpace(utf8, at + 1);
    } else {
        for (;;) {
            std::optional<Json> key;
            if (object) {
                if (at == utf8.size() || utf8[at] != '"')
                    fail();
                const std::size_t end = endOfString(utf8, at);
                if (end == kNone)
                    fail();
                key = parse(utf8.substr(at, end - at), errorMessage);
                at = skipSpace(utf8, end);
                if (at == utf8.size() || utf8[at] != ':')
                    fail();
                at = skipSpace(utf8, at + 1);
            }
            if (at == utf8.size() || utf8[at] != '{')
                fail();
            const std::size_t end = endOfContainer(utf8, at);
            if (end == kNone)
                fail();
            // A member stands one level below the top.
            member(key ? &*key : nullptr, parseNested(utf8.substr(at, end - at), errorMessage, kMaxDepth - 1));
            at = skipSpace(utf8, end);
            if (at < utf8.size() && utf8[at] == ',') {
                at = skipSpace(utf8, at + 1);
                continue;
            }
            if (at < utf8.size() && utf8[at] == close) {
                at = skipSpace(utf8, at + 1);
                break;
            }
            fail();
        }
    }
    if (at != utf8.size())
        fail();
}

std::optional<std::string_view> rawNumberText(const Json &value)
{
    if (!value.is_binary())
        return std::nullopt;
    const Json::binary_t &bytes = value.get_binary();
    if (!bytes.has_subtype() || bytes.subtype() != kRawNumberSubtype)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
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
