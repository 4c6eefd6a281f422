// Turns the bytes of a file into text: byte-order marks, the encoding label in the first 200 bytes,
// the labels of the WHATWG Encoding Standard. Decoding never fails.
#pragma once

#include <string>
#include <string_view>

namespace kvadrel {

struct Dekodovane {
  std::string text;       // UTF-8
  std::string kodovanie;  // e.g. "UTF-8", "WINDOWS-1250", "UTF-16LE"
};

Dekodovane dekoduj(std::string_view bajty);
// True when decoding would return the bytes unchanged: no byte-order mark, a UTF-8 label (or none)
// and well-formed UTF-8. The caller can then use the bytes as the text without a copy.
bool dekodovanieBezZmeny(std::string_view bajty);

// The encoding label declared in the first 200 bytes (lower-cased), or empty.
std::string najdiOznacenieKodovania(std::string_view bajty);

}  // namespace kvadrel
