#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// All JSON in the application keeps the order of object members.
using Json = nlohmann::ordered_json;

namespace JsonUtil {

inline std::string toStd(const QString &text) { return text.toStdString(); }
// Every character as stored, a leading U+FEFF included (QString::fromUtf8
// drops a leading byte-order mark).
QString toQString(std::string_view utf8);

// Compact text: no white space between tokens; only the quotation mark, the
// reverse solidus and control characters are escaped (lowercase \u00xx),
// everything else, "/" and non-ASCII included, is written as itself. Numbers
// read by parse() are written as they were read.
std::string dump(const Json &value);
QString dumpText(const Json &value);

// Values nested deeper than this are not read: copying, writing and freeing
// them recurses once per level.
inline constexpr int kMaxDepth = 256;

// Parses UTF-8 JSON text; throws FormatError with `errorMessage` when it is
// not JSON or nests deeper than kMaxDepth. A lone UTF-16 surrogate escape
// ("\ud800", left by writers that cut a text between the two halves of a
// pair) is read as U+FFFD, so that one such character does not make the
// whole text unreadable.
Json parse(std::string_view utf8, const QString &errorMessage);

// Reads the array (or, with `object`, the object) that is the whole of
// `utf8` a member at a time, so that a list of years of records is never one
// document in memory: `member` gets each member, with its key in an object
// (nullptr in an array). Every member must be an object. The text is refused
// exactly where parse() would refuse it whole, with FormatError
// (`errorMessage`); what `member` throws is passed on.
void forEachMember(std::string_view utf8, bool object, const QString &errorMessage,
                   const std::function<void(const Json *key, const Json &value)> &member);

// A number whose text dump() would not give back ("1.50", a 23-digit integer,
// "1e400", which no double holds)
// is read as a binary value of this subtype holding the text as written, so
// that it is written back unchanged. Code that reads numbers sees it as "not a
// number"; scalarText() gives its text.
inline constexpr std::uint64_t kRawNumberSubtype = 0x4e; // 'N'
std::optional<std::string_view> rawNumberText(const Json &value);

// Text form of a scalar element: strings unchanged, numbers and booleans in
// their JSON spelling, null as "", arrays and objects as compact JSON.
QString scalarText(const Json &value);

// The member under `key`, or nullptr when `object` is not an object or has no
// such member.
const Json *member(const Json &object, std::string_view key);

// Moves the object member `key` out of `object` (which the caller owns and
// drops afterwards); throws TypeError when it is absent or not an object.
Json takeObjectMember(Json &object, std::string_view key);

// Reads a text member: absent or null gives `fallback`, a string is taken as
// it is, anything else throws TypeError.
QString textMember(const Json &object, std::string_view key, const QString &fallback = {});

// Reads a boolean member: absent or null gives false, a boolean is taken,
// anything else throws TypeError.
bool boolMember(const Json &object, std::string_view key);

} // namespace JsonUtil
