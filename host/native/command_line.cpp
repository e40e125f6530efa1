/*
 * Turns UTF-16 arguments into UTF-8 by walking the code units, joining each surrogate pair into
 * one code point and writing that as one to four bytes.
 */
#include "command_line.h"

namespace CommandLine {

namespace {

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The lead byte's high bits give the sequence length and each later byte carries six bits: 0x3042
// becomes E3 81 82.
void appendUtf8(std::string &out, char32_t codePoint)
{
    const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    // Three bytes per unit is the worst case, since a surrogate pair takes four bytes for two
    // units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Valid pairs are consumed whole below, so a low surrogate met here has no partner.
        if (isLowSurrogate(unit))
            return {};
        if (!isHighSurrogate(unit)) {
            appendUtf8(out, unit);
            continue;
        }
        if (i + 1 == text.size() || !isLowSurrogate(text[i + 1]))
            return {};
        const char16_t low = text[++i];
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
    }
    return out;
}

std::vector<std::string> entryArguments(const std::vector<std::u16string> &arguments)
{
    std::vector<std::string> result;
    // Without this check, size() - 1 would wrap around and begin() + 1 would pass the end.
    if (arguments.empty())
        return result;
    result.reserve(arguments.size() - 1);
    for (auto it = arguments.begin() + 1; it != arguments.end(); ++it)
        result.push_back(toUtf8(*it));
    return result;
}

} // namespace CommandLine
