// The one piece of host state: files handed over by the system before the page is ready for them.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kvadrel::hostitel {

class StavAppky {
 public:
  // Files handed over by the system. Collecting (before the page's first `cakajuce_subory`): the paths
  // are queued without duplicates and nothing is returned. Delivering: the paths are returned for the
  // "otvorit-subory" event, in their order, and never stored.
  std::optional<std::vector<std::string>> prijmi(const std::vector<std::string>& cesty);
  // `cakajuce_subory`: switches to delivering for good and takes the whole queue.
  std::vector<std::string> vezmiCakajuce();

 private:
  std::mutex mutex_;
  std::vector<std::string> cakajuce_;
  bool pripravene_ = false;
};

}  // namespace kvadrel::hostitel
