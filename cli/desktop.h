// The desktop window as the command's default: no subcommand, `open`, or paths alone.
#pragma once

namespace kvadrel::cli {

// True when the arguments ask for the window rather than a batch subcommand.
bool jeDesktop(int argc, char** argv, bool znamyPrikaz);
int spustiDesktop(int argc, char** argv);

}  // namespace kvadrel::cli
