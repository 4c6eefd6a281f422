// The language a process starts in when none is chosen: the locale's.
#pragma once

#include "present/jazyk.h"

namespace kvadrel::app {

// LC_ALL, LC_MESSAGES, LANG (the first that is set): Slovak for sk or cs, else English.
Jazyk jazykProstredia();

}  // namespace kvadrel::app
