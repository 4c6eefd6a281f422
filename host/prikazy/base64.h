// Base64 with the standard alphabet and padding: the only form in which bytes cross the bridge.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace kvadrel::hostitel {

std::string kodujBase64(std::string_view bajty);
// The bytes, or a description of the fault (in Slovak). White space is ignored.
std::variant<std::string, std::string> dekodujBase64(std::string_view text);

}  // namespace kvadrel::hostitel
