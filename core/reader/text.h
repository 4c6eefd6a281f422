// Small UTF-8 text helpers shared by the readers and the pipeline.
#pragma once

#include <string>       // results
#include <string_view>  // inputs

namespace kvadrel::text {

// Unicode white space (ASCII, no-break space, the byte-order mark and the other Zs/line separators)
// at position i of s: its length in bytes, or 0.
std::size_t dlzkaMedzery(std::string_view s, std::size_t i);
// Trims Unicode white space at both ends.
std::string_view orez(std::string_view s);
// Removes every Unicode white-space character.
std::string bezMedzier(std::string_view s);
std::string maleAscii(std::string_view s);
std::string velkeAscii(std::string_view s);
bool rovnakeBezVelkosti(std::string_view a, std::string_view b);  // ASCII case-insensitive
bool zacinaBezVelkosti(std::string_view s, std::string_view prefix);
bool konciBezVelkosti(std::string_view s, std::string_view suffix);
bool suCislice(std::string_view s);  // non-empty, ASCII digits only
// The first n characters (code points) of UTF-8 text, and the number of characters.
std::string prvychZnakov(std::string_view s, std::size_t n);
std::size_t pocetZnakov(std::string_view s);
// Latin-1 bytes (each byte one character) to UTF-8.
std::string latin1NaUtf8(std::string_view s);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool jePlatneUtf8(std::string_view s);
// Replaces invalid UTF-8 sequences by U+FFFD.
std::string opravUtf8(std::string_view s);

}  // namespace kvadrel::text
