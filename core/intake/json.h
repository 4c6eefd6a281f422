// Entries and documents as JSON with the model's own field names; absent fields are left out. The
// fields are written once, value by value, into a `JsonCiel`: a tree, or text as it is produced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // ordered_json only

#include "intake/nacitanie.h"

namespace kvadrel {

// Receives JSON value by value: objects and arrays are opened and closed around their contents, and
// every member of an object is a `kluc` followed by its value.
class JsonCiel {
 public:
  virtual ~JsonCiel() = default;
  virtual void objekt() = 0;
  virtual void pole() = 0;
  virtual void koniec() = 0;  // closes the innermost object or array
  virtual void kluc(std::string_view k) = 0;
  virtual void text(std::string_view s) = 0;
  virtual void cislo(double d) = 0;
  virtual void cele(std::uint64_t n) = 0;
  virtual void logicka(bool b) = 0;
  virtual void nic() = 0;
};

// Text byte for byte as nlohmann's dump(2, ' ', false, replace) prints the same tree, written
// `hlbka` levels deep (inside an enclosing array whose indentation the caller has written).
class JsonText final : public JsonCiel {
 public:
  explicit JsonText(std::string& ciel, unsigned hlbka = 0) : ciel_(ciel), hlbka_(hlbka) {}
  void objekt() override { otvor('{'); }
  void pole() override { otvor('['); }
  void koniec() override;
  void kluc(std::string_view k) override;
  void text(std::string_view s) override;
  void cislo(double d) override;
  void cele(std::uint64_t n) override;
  void logicka(bool b) override;
  void nic() override;

 private:
  void predHodnotou();  // separator and indentation before a value in an array
  void otvor(char zatvorka);
  void odsad(std::size_t uroven);
  void retazec(std::string_view s);
  std::string& ciel_;
  unsigned hlbka_;
  std::vector<std::pair<char, bool>> otvorene_;  // closing bracket, still empty
};

struct VolbyJson {
  bool sXml = false;       // include the decoded text (left out by the CLI: it is the input file itself)
  bool dataPriloh = true;  // the attachments' Base64 content
  // When set, every finding gains its message as "text".
  std::function<std::string(const Upozornenie&)> textUpozornenia;
};

void zapisDoklad(JsonCiel& c, const Doklad& d, const VolbyJson& volby = {});
// The entry's members, without the braces around them: the caller may add its own after them.
void zapisPoliaZaznamu(JsonCiel& c, const Zaznam& z, const VolbyJson& volby = {});
// The tree of what `zapis` writes.
nlohmann::ordered_json jsonStrom(const std::function<void(JsonCiel&)>& zapis);

nlohmann::ordered_json dokladNaJson(const Doklad& d);
nlohmann::ordered_json zaznamNaJson(const Zaznam& z, bool sXml = false);

}  // namespace kvadrel
