// A compact, read-only XML element tree and the access operations every reader uses.
//
// Matching is by local name: prefixes and namespace URIs below the root are ignored. A `Prvok` is a
// handle that may be empty; every operation on an empty handle yields an empty handle, an empty
// list or an absent value, so readers walk optional elements without nested checks.
#pragma once

#include <cstdint>      // node indices
#include <memory>       // the tree is shared by its handles
#include <string>       // texts
#include <string_view>  // names
#include <type_traits>  // the visitor's type
#include <utility>      // byte ranges
#include <variant>      // parse result
#include <vector>       // lists

#include "reader/doklad.h"

namespace kvadrel {

class XmlStrom;

class Prvok {
 public:
  Prvok() = default;
  explicit operator bool() const { return strom_ != nullptr; }
  bool operator==(const Prvok& o) const { return strom_ == o.strom_ && i_ == o.i_; }

  std::string_view lokalneMeno() const;
  std::string_view menoPriestoru() const;  // namespace URI, empty when none
  std::string_view prefix() const;         // empty when none

  // Child elements, all of them or those with the local name.
  std::vector<Prvok> deti(std::string_view meno = {}) const;
  // Every element along a path of local names separated by "/".
  std::vector<Prvok> vsetky(std::string_view cesta) const;
  // The first element along a path; an empty path is the element itself.
  Prvok prvy(std::string_view cesta) const;
  // Calls `f` (Prvok -> bool) on the elements along the path in document order, as `vsetky` lists
  // them, until it returns true; says whether it did. Builds no list.
  template <class F>
  bool nejaky(std::string_view cesta, F&& f) const {
    return nejakyNaCeste(cesta, [](void* k, Prvok p) { return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(k))(p)); },
                         &f);
  }
  // How many elements lie along the path (the size of `vsetky`, without building it).
  std::size_t pocet(std::string_view cesta) const;
  // All character data inside, trimmed; absent when empty.
  Text text(std::string_view cesta = {}) const;
  // All character data inside, untrimmed.
  std::string_view surovyText() const;
  // Where the content between the start and the end tag lies in the parsed text: [od, do) in bytes.
  std::pair<std::size_t, std::size_t> zdrojObsahu() const;
  // An attribute (name as written) trimmed, absent when missing or blank.
  Text atribut(std::string_view meno) const;
  // An attribute as written: untrimmed, an empty attribute gives an empty text.
  Text atributAkoJe(std::string_view meno) const;
  // The same as a view into the tree (valid while the tree lives), for checks that only compare it.
  std::optional<std::string_view> atributPohlad(std::string_view meno) const;
  // The same by the pool id of the name (`XmlStrom::idMena`), for loops that ask for one name often.
  std::optional<std::string_view> atributPohlad(std::uint32_t idMena) const;
  Cislo cislo(std::string_view cesta = {}) const;
  Text datum(std::string_view cesta = {}) const;

  // Every element below this one (not itself), in document order.
  std::vector<Prvok> potomkovia() const;
  // Attributes as (name as written, value), namespace declarations not included.
  std::vector<std::pair<std::string_view, std::string_view>> atributy() const;
  std::size_t pocetDeti() const;
  // For indexes over a tree: the id of the local name in the tree's name pool (equal names, equal
  // ids), the parent, the end of the subtree (its elements are [index(), koniecPodstromu()) in
  // document order) and the pool ids of the attributes' names as written.
  std::uint32_t idMena() const;
  Prvok rodic() const;
  std::uint32_t koniecPodstromu() const;
  std::uint32_t pocetAtributov() const;
  std::uint32_t idMenaAtributu(std::uint32_t k) const;
  const XmlStrom* strom() const { return strom_; }
  std::uint32_t index() const { return i_; }

 private:
  friend class XmlStrom;
  bool nejakyNaCeste(std::string_view cesta, bool (*f)(void*, Prvok), void* kontext) const;
  Prvok(const XmlStrom* s, std::uint32_t i) : strom_(s), i_(i) {}
  const XmlStrom* strom_ = nullptr;
  std::uint32_t i_ = 0;
};

// A parsed document. Created only by `parsujXml`.
class XmlStrom {
 public:
  Prvok koren() const;
  std::size_t pocetPrvkov() const;
  // The element at an index in document order; the pool id of a name (`kZiadneMeno` when no element
  // or attribute has it) and the size of the pool.
  Prvok prvok(std::uint32_t index) const;
  std::uint32_t idMena(std::string_view meno) const;
  std::size_t pocetMien() const;
  static constexpr std::uint32_t kZiadneMeno = UINT32_MAX;
  // For an index over the elements [od, po) built in one call instead of several per element: each
  // element's parent (`kZiadneMeno` for the tree's root), local name's id and subtree's end appended
  // to the list, and the ids of the attributes' names (as written) marked in `atributy` (sized to the pool).
  struct UdajePrvku {
    std::uint32_t rodic, idMena, koniec;  // `koniec`: the index after its last descendant
  };
  void rozlozenie(std::uint32_t od, std::uint32_t po, std::vector<UdajePrvku>& prvky, std::vector<char>& atributy) const;
  // The name with a pool id.
  std::string_view meno(std::uint32_t id) const;
  ~XmlStrom();
  XmlStrom(const XmlStrom&) = delete;
  XmlStrom& operator=(const XmlStrom&) = delete;

  struct Data;  // defined in xml.cpp

 private:
  friend class Prvok;
  friend std::variant<std::shared_ptr<XmlStrom>, std::string> parsujXml(std::string_view);
  XmlStrom();
  std::unique_ptr<Data> d_;
};

// The texts of the elements, absent ones skipped; and the same joined by line feeds (absent when none).
std::vector<std::string> texty(const std::vector<Prvok>& prvky);
Text spojeneTexty(const std::vector<Prvok>& prvky);
// Item classification codes: "listID: code", or the code alone without a listID.
std::vector<std::string> klasifikacie(const std::vector<Prvok>& kody);

// Parses UTF-8 text (without its XML declaration) namespace-aware. A DOCTYPE, entity declarations,
// nesting deeper than `kMaxHlbka` and an element with more than `kMaxAtributov` attributes are
// refused. Returns the tree or the parser's message.
inline constexpr int kMaxHlbka = 1000;
inline constexpr int kMaxAtributov = 10'000;
std::variant<std::shared_ptr<XmlStrom>, std::string> parsujXml(std::string_view text);

}  // namespace kvadrel
