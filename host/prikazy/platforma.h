// What the host needs from the desktop platform: native panels, the file manager, the browser and
// printing. A port to another platform implements this interface; nothing else in the host changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kvadrel::hostitel {

struct FilterSuborov {
  std::string nazov;
  std::vector<std::string> pripony;  // without the dot, as written
};

class Platforma {
 public:
  virtual ~Platforma() = default;

  // Panels, each a modal dialog of the main window. Called from worker threads; they wait for the user.
  // Cancelling gives an empty list or no path.
  virtual std::vector<std::string> vyberSubory(const std::string& titul, const FilterSuborov& filter) = 0;
  virtual std::optional<std::string> vyberPriecinok(const std::string& titul) = 0;
  virtual std::optional<std::string> ulozit(const std::string& titul, const std::string& navrh,
                                            const std::optional<FilterSuborov>& filter) = 0;

  // Called on the main thread. Each starts something and returns at once; the result is an error text
  // when it could not be started.
  virtual std::optional<std::string> otvorPriecinok(const std::string& cesta) = 0;
  virtual std::optional<std::string> ukazSubor(const std::string& cesta) = 0;  // its folder, item selected
  virtual std::optional<std::string> otvorAdresu(const std::string& adresa) = 0;
  virtual std::optional<std::string> tlac() = 0;  // the print panel for the main window's page
};

}  // namespace kvadrel::hostitel
