// The `kvadrel` command line: one table of subcommands and options drives parsing, help, the man page
// and shell completion.
#pragma once

namespace kvadrel::cli {

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kNalezy = 1;      // read, but an entry has no document, an error finding, or a bad backup
inline constexpr int kPouzitie = 2;    // bad usage
inline constexpr int kBezZalohy = 3;   // verify: no backup index found
inline constexpr int kZapis = 4;       // an output could not be written
inline constexpr int kNecitatelna = 5; // a path named on the command line could not be read

int spusti(int argc, char** argv);

}  // namespace kvadrel::cli
