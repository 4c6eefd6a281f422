// The platform interface on GTK: native file choosers, the file manager over D-Bus or xdg-open, the
// default browser through xdg-open, and WebKit's print operation.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "prikazy/platforma.h"

namespace kvadrel::desktop {

// Runs `f` on the main thread; callable from any thread.
void naHlavnom(std::function<void()> f);

class PlatformaGtk final : public hostitel::Platforma {
 public:
  // The main window and its web view, both absent until the window exists (main thread only).
  std::function<GtkWindow*()> okno;
  std::function<WebKitWebView*()> web;

  std::vector<std::string> vyberSubory(const std::string& titul, const hostitel::FilterSuborov& filter) override;
  std::optional<std::string> vyberPriecinok(const std::string& titul) override;
  std::optional<std::string> ulozit(const std::string& titul, const std::string& navrh,
                                    const std::optional<hostitel::FilterSuborov>& filter) override;
  std::optional<std::string> otvorPriecinok(const std::string& cesta) override;
  std::optional<std::string> ukazSubor(const std::string& cesta) override;
  std::optional<std::string> otvorAdresu(const std::string& adresa) override;
  std::optional<std::string> tlac() override;

 private:
  GtkPrintSettings* nastaveniaTlace_ = nullptr;  // shared by every print of the run
};

// A file-system path as valid UTF-8 (invalid bytes become U+FFFD).
std::string platnaCesta(const char* cesta);

}  // namespace kvadrel::desktop
