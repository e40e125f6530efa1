#pragma once

#include <string>
#include <string_view>
#include <vector>

// Conversion of command-line arguments, as the system hands them over in
// UTF-16, into the UTF-8 form the application entry takes.
namespace CommandLine {

// UTF-8 form of `text`; empty when `text` is not well-formed UTF-16 (an
// unpaired surrogate), as a strict system conversion would fail.
std::string toUtf8(std::u16string_view text);

// The arguments after the first (the program path), each converted with
// toUtf8(); an argument that fails to convert becomes an empty string.
std::vector<std::string> entryArguments(const std::vector<std::u16string> &arguments);

} // namespace CommandLine
