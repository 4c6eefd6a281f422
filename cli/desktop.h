// The desktop window as the command's default: no subcommand, `open`, or paths alone.
#pragma once

#include <functional>
#include <string_view>

#include "present/jazyk.h"

namespace kvadrel::cli {

// True when the arguments ask for the window rather than a batch subcommand.
bool jeDesktop(int argc, char** argv, const std::function<bool(std::string_view)>& jePrikaz);
// Replaces this process with the window's executable, given the same arguments; returns only when
// it cannot (the message is on standard error), with the exit status.
int spustiDesktop(Jazyk jazyk, int argc, char** argv);

}  // namespace kvadrel::cli
