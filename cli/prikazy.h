// The `kvadrel` command line: one table of subcommands and options drives parsing and help.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvadrel::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kNalezy = 1;     // read, but an entry has no document or the checks found errors
inline constexpr int kPouzitie = 2;   // bad usage

struct Argumenty {
  std::vector<std::string> cesty;
  std::map<std::string, std::string, std::less<>> moznosti;  // "--json" -> "" for flags
  bool ma(std::string_view m) const { return moznosti.contains(m); }
};

int spusti(int argc, char** argv);

}  // namespace kvadrel::cli
