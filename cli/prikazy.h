// The `kvadrel` command line: one table of subcommands and options drives parsing and help.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvadrel::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kNalezy = 1;      // read, but an entry has no document, an error finding, or a bad backup
inline constexpr int kPouzitie = 2;    // bad usage
inline constexpr int kBezZalohy = 3;   // verify: no backup index found

struct Argumenty {
  std::vector<std::string> cesty;
  std::map<std::string, std::vector<std::string>, std::less<>> moznosti;  // "--json" -> {""} for flags
  bool ma(std::string_view m) const { return moznosti.contains(m); }
  std::optional<std::string> hodnota(std::string_view m) const {
    const auto it = moznosti.find(m);
    if (it == moznosti.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
  }
};

int spusti(int argc, char** argv);

}  // namespace kvadrel::cli
