// Checks of generated HTML for the fuzz targets: every tag and attribute is inert (the page's own
// buttons only name an action for the client, in data attributes), and the
// document's <style> elements are counted. Text escaped correctly can never form a tag here.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace kvadrel::fuzz {

inline std::string male(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

inline bool aktivnyTag(std::string_view meno) {
  static constexpr std::string_view zakazane[] = {
      "script", "iframe", "frame", "frameset", "object", "embed", "applet", "link", "base", "form",
      "input", "textarea", "select", "template", "noscript", "foreignobject", "animate",
      "set", "math", "audio", "video", "source", "portal", "a", "img", "image", "use"};
  for (auto z : zakazane)
    if (meno == z) return true;
  return false;
}

inline bool aktivnyAtribut(std::string_view meno, std::string_view hodnota) {
  if (meno.starts_with("on") || meno == "srcdoc" || meno == "formaction" || meno == "href" ||
      meno == "xlink:href" || meno == "src" || meno == "action" || meno == "http-equiv")
    return true;
  if (meno == "style") {
    const auto h = male(hodnota);
    return h.find("url(") != std::string::npos || h.find("expression") != std::string::npos;
  }
  return false;
}

struct VysledokHtml {
  bool inertne = true;
  std::size_t styly = 0;  // <style> elements
  std::string dovod;      // the first active construct found
};

// `hlavicka`: the <head> skeleton of a whole document is allowed its meta elements.
inline VysledokHtml skontrolujHtml(std::string_view h, bool hlavicka = false) {
  VysledokHtml r;
  auto zle = [&](std::string d) {
    if (r.inertne) r.dovod = std::move(d);
    r.inertne = false;
  };
  std::size_t i = 0;
  while ((i = h.find('<', i)) != std::string_view::npos) {
    ++i;
    if (i < h.size() && h[i] == '/') continue;
    if (h.substr(i).starts_with("!--")) {
      const auto k = h.find("-->", i);
      if (k == std::string_view::npos) break;
      i = k + 3;
      continue;
    }
    std::size_t j = i;
    while (j < h.size() && (std::isalnum(static_cast<unsigned char>(h[j])) || h[j] == '-' || h[j] == ':')) ++j;
    if (j == i) continue;  // "<!DOCTYPE" and stray text
    const auto meno = male(h.substr(i, j - i));
    if (meno == "meta" && !hlavicka) zle("meta");
    else if (aktivnyTag(meno)) zle("<" + meno + ">");
    // Attributes up to the end of the tag, quoted values skipped whole.
    while (j < h.size() && h[j] != '>') {
      while (j < h.size() && (std::isspace(static_cast<unsigned char>(h[j])) || h[j] == '/')) ++j;
      const auto a = j;
      while (j < h.size() && !std::isspace(static_cast<unsigned char>(h[j])) && h[j] != '=' && h[j] != '>' && h[j] != '/') ++j;
      const auto atribut = male(h.substr(a, j - a));
      std::string_view hodnota;
      if (j < h.size() && h[j] == '=') {
        ++j;
        if (j < h.size() && (h[j] == '"' || h[j] == '\'')) {
          const char q = h[j];
          const auto k = h.find(q, j + 1);
          if (k == std::string_view::npos) {
            zle("unterminated attribute");
            return r;
          }
          hodnota = h.substr(j + 1, k - j - 1);
          j = k + 1;
        } else {
          const auto a2 = j;
          while (j < h.size() && !std::isspace(static_cast<unsigned char>(h[j])) && h[j] != '>') ++j;
          hodnota = h.substr(a2, j - a2);
        }
      }
      if (!atribut.empty() && aktivnyAtribut(atribut, hodnota) && !(hlavicka && meno == "meta"))
        zle(meno + " " + atribut);
    }
    if (meno == "style") {
      ++r.styly;
      const auto k = male(h.substr(j)).find("</style");
      if (k == std::string::npos) {
        zle("unterminated style");
        return r;
      }
      i = j + k;
    } else {
      i = j;
    }
  }
  return r;
}

}  // namespace kvadrel::fuzz
