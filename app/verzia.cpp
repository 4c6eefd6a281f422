#include "app/verzia.h"

namespace kvadrel::app {

// KVADREL_VERZIA comes from the project's version in the top CMakeLists.
std::string_view verziaProgramu() { return KVADREL_VERZIA; }

}  // namespace kvadrel::app
