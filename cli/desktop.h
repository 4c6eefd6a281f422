// The desktop window as the command's default (no subcommand, `open`, or paths alone), and starting the
// programs that carry the heavy libraries (the window, the HTTP server).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "present/jazyk.h"

namespace kvadrel::cli {

// True when the arguments ask for the window rather than a batch subcommand.
bool jeDesktop(int argc, char** argv, const std::function<bool(std::string_view)>& jePrikaz);
// Replaces this process with our program `meno` (found beside this one, else in libexec/kvadrel/),
// given the same arguments; returns only when it cannot (the message is on standard error), with 2.
int spustiProgram(std::string_view meno, Jazyk jazyk, int argc, char** argv);
// Prepares a command's process for loading `bajtov` bytes in `suborov` files: malloc keeps freed
// buffers for the next files instead of handing them back to the system, and a large load of large
// files (when this process did not start with huge pages asked for) starts this program again, once,
// with the same arguments and huge pages asked for. Returns when the load is to go on in this process.
void pripravNaNacitanie(std::uint64_t bajtov, std::size_t suborov, bool daSaZopakovat, char** argv);
// The window's executable, `kvadrel-okno`.
int spustiDesktop(Jazyk jazyk, int argc, char** argv);

}  // namespace kvadrel::cli
