// The content security policy of the documents the host serves: nothing outside the application.
#pragma once

#include <string>
#include <string_view>

namespace kvadrel::hostitel {

// The policy for `html`: script-src allows the executable's own files and the SHA-256 hash of each
// inline script of the document.
std::string politikaObsahu(std::string_view html);

}  // namespace kvadrel::hostitel
