// Base64 with the standard alphabet and padding: how bytes cross the bridge and how invoices carry attachments.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace kvadrel {

std::string kodujBase64(std::string_view bajty);
// The bytes, or a description of the fault (in Slovak). White space is ignored.
std::variant<std::string, std::string> dekodujBase64(std::string_view text);

}  // namespace kvadrel
