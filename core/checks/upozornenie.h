// One finding of the document checks: a level, a message key, a rule code and the message's
// parameters. Findings hold keys and raw values, never texts.
#pragma once

#include <algorithm>         // sorted by name
#include <initializer_list>  // written as a list of pairs
#include <stdexcept>         // at() on a missing name
#include <string>            // keys and values
#include <string_view>       // names looked up
#include <utility>           // name and value pairs
#include <variant>           // a parameter is a text or a number
#include <vector>            // a finding has a few parameters

namespace kvadrel {

using HodnotaParametra = std::variant<std::string, double>;

// A finding's parameters by name, kept sorted by name (the order JSON writes them in). A finding has
// at most a few, so they sit in one small vector rather than a tree of nodes.
class ParametreUpozornenia {
 public:
  using Par = std::pair<std::string, HodnotaParametra>;
  ParametreUpozornenia() = default;
  ParametreUpozornenia(std::initializer_list<Par> p) : v_(p) {
    std::stable_sort(v_.begin(), v_.end(), [](const Par& a, const Par& b) { return a.first < b.first; });
  }
  const HodnotaParametra* najdi(std::string_view meno) const {
    for (const auto& [k, h] : v_)
      if (k == meno) return &h;
    return nullptr;
  }
  const HodnotaParametra& at(std::string_view meno) const {
    if (const auto* h = najdi(meno)) return *h;
    throw std::out_of_range("no parameter " + std::string(meno));
  }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }
  bool empty() const { return v_.empty(); }
  std::size_t size() const { return v_.size(); }

 private:
  std::vector<Par> v_;
};

// The level of a finding.
enum class Uroven { chyba, varovanie, info };

// "chyba", "varovanie" or "info": the level's name in JSON, in CSS classes and in dictionary keys.
constexpr const char* nazovUrovne(Uroven u) {
  return u == Uroven::chyba ? "chyba" : u == Uroven::varovanie ? "varovanie" : "info";
}

struct Upozornenie {
  Uroven uroven = Uroven::info;
  std::string kluc;    // the message is the dictionary entry "k." + kluc
  std::string kod;     // rule code, empty when none
  ParametreUpozornenia param;
  std::string sada;    // the rule set of a second-level finding ("en16931", "peppol"), empty for the document checks
};

}  // namespace kvadrel
