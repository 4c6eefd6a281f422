/*
 * One mutex guards the queue and the ready flag, so the system's hand-overs and the page's request
 * may come from different threads.
 */
#include "prikazy/stav_appky.h"

#include <algorithm>
#include <utility>

namespace kvadrel::hostitel {

std::optional<std::vector<std::string>> StavAppky::prijmi(const std::vector<std::string>& cesty) {
  if (cesty.empty()) return std::nullopt;
  std::lock_guard zamok(mutex_);
  if (pripravene_) return cesty;
  for (const auto& c : cesty)
    if (std::find(cakajuce_.begin(), cakajuce_.end(), c) == cakajuce_.end()) cakajuce_.push_back(c);
  return std::nullopt;
}

std::vector<std::string> StavAppky::vezmiCakajuce() {
  std::lock_guard zamok(mutex_);
  pripravene_ = true;
  return std::exchange(cakajuce_, {});
}

}  // namespace kvadrel::hostitel
