// The program version every front end shows (page footer, about dialog, `kvadrel --version`).
#pragma once

#include <string_view>

namespace kvadrel::app {

std::string_view verziaProgramu();

}  // namespace kvadrel::app
