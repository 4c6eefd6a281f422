// The CII syntax binding of EN 16931: elements not to be used, cardinalities (CII-SR-) and data types
// (CII-DT-). The rules that only test a path come as data (data.cpp); the others are written here.
// As in Schematron, a node is judged by the first context (in the official order) that matches it.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "checks/pravidla/data.h"
#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

std::vector<std::string_view> casti(std::string_view c, char oddelovac) {
  std::vector<std::string_view> r;
  std::size_t i = 0;
  while (i <= c.size()) {
    auto j = c.find(oddelovac, i);
    if (j == std::string_view::npos) j = c.size();
    if (j > i) r.push_back(c.substr(i, j - i));
    i = j + 1;
  }
  return r;
}

// One alternative of a context: a chain of local names from the document element or anywhere, or
// an ending of the local name.
struct Alternativa {
  int kontext = 0;
  bool odKorena = false;
  std::vector<std::string_view> kroky;
  std::string_view pripona, okrem;  // "//*Suffix-Name"
};

struct Kontexty {
  std::unordered_map<std::string_view, std::vector<Alternativa>> podlaMena;  // by the last step
  std::vector<Alternativa> pripony;
  std::unordered_map<std::string_view, int> indexy;                          // context text -> index
};

const Kontexty& kontexty() {
  static const Kontexty k = [] {
    Kontexty r;
    const auto v = kontextyCii();
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
      r.indexy.emplace(v[i], i);
      for (auto a : casti(v[i], '|')) {
        Alternativa x;
        x.kontext = i;
        if (a.starts_with("//*")) {
          a.remove_prefix(3);
          const auto m = a.find('-');
          x.pripona = a.substr(0, m);
          if (m != std::string_view::npos) x.okrem = a.substr(m + 1);
          r.pripony.push_back(x);
          continue;
        }
        x.odKorena = !a.starts_with("//");
        x.kroky = casti(a, '/');
        r.podlaMena[x.kroky.back()].push_back(std::move(x));
      }
    }
    return r;
  }();
  return k;
}

int kontext(std::string_view text) { return kontexty().indexy.at(text); }

// Does the chain of names end at node i (walking up its parents)? The node above the chain is
// returned through `nad` (-1 when the chain reaches the top).
bool retazec(const Dokument& d, int i, const std::vector<std::string_view>& kroky, int& nad) {
  int u = i;
  for (int k = static_cast<int>(kroky.size()) - 1; k >= 0; --k) {
    if (u < 0 || d.uzly[u].meno != kroky[k]) return false;
    u = d.uzly[u].rodic;
  }
  nad = u;
  return true;
}

// Every node's context (-1 for none) and each context's nodes in document order.
struct Priradenie {
  std::vector<int> kontextUzla;
  std::vector<std::vector<int>> uzly;
  // Name by name (each distinct local name of the document once), then node by node only where a
  // context can match the name.
  explicit Priradenie(const Dokument& d) : kontextUzla(d.uzly.size(), -1), uzly(kontextyCii().size()) {
    const auto& k = kontexty();
    for (const auto meno : d.mena()) {
      const auto indexy = d.sMenom(meno);
      const auto it = k.podlaMena.find(meno);
      int pripona = -1;  // the first context by the name's ending
      for (const auto& a : k.pripony)
        if (meno.ends_with(a.pripona) && meno != a.okrem) {
          pripona = a.kontext;
          break;
        }
      if (it == k.podlaMena.end() && pripona < 0) continue;
      for (int i : indexy) {
        int najlepsi = pripona;
        if (it != k.podlaMena.end())
          for (const auto& a : it->second) {
            if (najlepsi >= 0 && a.kontext >= najlepsi) break;
            int nad = 0;
            if (retazec(d, i, a.kroky, nad) && (!a.odKorena || nad < 0)) najlepsi = a.kontext;
          }
        kontextUzla[i] = najlepsi;
        if (najlepsi >= 0) uzly[najlepsi].push_back(i);
      }
    }
  }
};

// A rule path of the data, parsed once.
struct Cesta {
  bool vsade = false;
  std::vector<std::string_view> kroky;
  std::string_view atribut;
};

const std::vector<Cesta>& parsovaneCesty() {
  static const std::vector<Cesta> c = [] {
    std::vector<Cesta> r;
    for (const auto& s : cestyCii()) {
      Cesta x;
      std::string_view p = s.cesta;
      x.vsade = p.starts_with("//");
      x.kroky = casti(p, '/');
      if (!x.kroky.empty() && x.kroky.back().starts_with("@")) {
        x.atribut = x.kroky.back().substr(1);
        x.kroky.pop_back();
      }
      r.push_back(std::move(x));
    }
    return r;
  }();
  return c;
}

// The data's rules by the name they look for. An element's rules by its local name: those of a
// one-step path by their context (the element's parent must be the context's node), the longer ones
// by the name of the step above. The rules that are only an attribute of the context's node by the
// attribute, and the few that look anywhere ("//") apart.
struct PravidlaMena {
  std::vector<std::pair<int, int>> jedenKrok;          // (context, rule)
  std::vector<std::pair<std::string_view, int>> viac;  // (the step above, rule)
};
struct PodlaMena {
  std::unordered_map<std::string_view, PravidlaMena> prvku;
  std::unordered_map<std::string_view, std::vector<int>> atributu;
  std::vector<int> vsade;
};
const PodlaMena& podlaMena() {
  static const PodlaMena m = [] {
    PodlaMena r;
    const auto& c = parsovaneCesty();
    const auto data = cestyCii();
    for (int i = 0; i < static_cast<int>(c.size()); ++i) {
      if (c[i].vsade) r.vsade.push_back(i);
      else if (c[i].kroky.empty()) r.atributu[c[i].atribut].push_back(i);
      else if (c[i].kroky.size() == 1) r.prvku[c[i].kroky.back()].jedenKrok.emplace_back(data[i].kontext, i);
      else r.prvku[c[i].kroky.back()].viac.emplace_back(c[i].kroky[c[i].kroky.size() - 2], i);
    }
    return r;
  }();
  return m;
}

bool maAtribut(const Dokument& d, int i, std::string_view a) { return d.uzly[i].p.atributPohlad(a).has_value(); }

// A rule of the data: the nodes of its context where the path occurs (too often).
bool porusene(const Dokument& d, const Priradenie& pr, const SyntaxCii& s, const Cesta& c) {
  if (!c.atribut.empty() && !d.maAtribut(c.atribut)) return false;
  if (c.kroky.empty()) {  // an attribute of the context's node
    for (int i : pr.uzly[s.kontext])
      if (maAtribut(d, i, c.atribut)) return true;
    return false;
  }
  std::vector<int> nad;  // for each occurrence, the context node it lies below
  for (int j : d.sMenom(c.kroky.back())) {
    if (!c.atribut.empty() && !maAtribut(d, j, c.atribut)) continue;
    int u = -1;
    if (!retazec(d, j, c.kroky, u)) continue;
    if (c.vsade) {
      if (pr.uzly[s.kontext].empty()) return false;
      nad.push_back(pr.uzly[s.kontext].front());
    } else if (u >= 0 && pr.kontextUzla[u] == s.kontext) {
      nad.push_back(u);
    }
  }
  if (!s.najviacRaz) return !nad.empty();
  std::sort(nad.begin(), nad.end());
  return std::adjacent_find(nad.begin(), nad.end()) != nad.end();
}

// XPath's `path = 'value'` on untyped text: some element along the path has exactly that text.
bool rovna(Prvok p, std::string_view cesta, std::string_view hodnota) {
  for (const auto& e : p.vsetky(cesta))
    if (e.surovyText() == hodnota) return true;
  return false;
}

bool predok(const Dokument& d, int i, std::string_view meno) {
  for (int u = d.uzly[i].rodic; u >= 0; u = d.uzly[u].rodic)
    if (d.uzly[u].meno == meno) return true;
  return false;
}

// YYYYMMDD with a valid month and day number (the official pattern), surrounding white space allowed.
bool datum102(std::string_view s) {
  const auto z = s.find_first_not_of(" \t\r\n");
  if (z == std::string_view::npos) return false;
  s = s.substr(z, s.find_last_not_of(" \t\r\n") - z + 1);
  if (s.size() != 8 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const int m = (s[4] - '0') * 10 + (s[5] - '0'), den = (s[6] - '0') * 10 + (s[7] - '0');
  return m >= 1 && m <= 12 && den >= 1 && den <= 31;
}

// Some node of the context breaks the condition.
template <class F>
void kazdy(const Priradenie& pr, int k, Porusenia& v, std::string_view id, F splnene) {
  for (int i : pr.uzly[k])
    if (!splnene(i)) {
      v.pridaj(id);
      return;
    }
}

}  // namespace

void syntaxCii(const Dokument& d, Porusenia& v) {
  const Priradenie pr(d);
  const auto& data = cestyCii();
  const auto& c = parsovaneCesty();
  std::vector<char> zlomene(data.size(), 0);
  std::vector<std::pair<int, int>> vyskyty;  // (rule, context node) of the rules allowing one occurrence
  auto zasah = [&](int r, int nad) {
    if (data[r].najviacRaz) vyskyty.emplace_back(r, nad);
    else zlomene[r] = 1;
  };
  const auto& m = podlaMena();
  // Each element whose name some rule looks for, against the rules of its name.
  for (const auto meno : d.mena()) {
    const auto indexy = d.sMenom(meno);
    const auto it = m.prvku.find(meno);
    if (it == m.prvku.end()) continue;
    for (int j : indexy) {
      const int u = d.uzly[j].rodic;
      if (u < 0) continue;
      for (const auto& [k, r] : it->second.jedenKrok)
        if (k == pr.kontextUzla[u] && (c[r].atribut.empty() || maAtribut(d, j, c[r].atribut))) zasah(r, u);
      for (const auto& [hore, r] : it->second.viac) {
        if (d.uzly[u].meno != hore || (!c[r].atribut.empty() && !maAtribut(d, j, c[r].atribut))) continue;
        int nad = -1;
        if (retazec(d, j, c[r].kroky, nad) && nad >= 0 && pr.kontextUzla[nad] == data[r].kontext) zasah(r, nad);
      }
    }
  }
  std::sort(vyskyty.begin(), vyskyty.end());
  for (std::size_t i = 1; i < vyskyty.size(); ++i)
    if (vyskyty[i] == vyskyty[i - 1]) zlomene[vyskyty[i].first] = 1;
  for (const auto& [a, pravidla] : m.atributu)
    if (d.maAtribut(a))
      for (int r : pravidla) zlomene[r] = porusene(d, pr, data[r], c[r]);
  for (int r : m.vsade) zlomene[r] = porusene(d, pr, data[r], c[r]);
  for (std::size_t i = 0; i < data.size(); ++i) v.ak(zlomene[i], data[i].id);

  auto p = [&](int i) { return d.uzly[i].p; };
  const auto kDokument = kontext("/CrossIndustryInvoice/ExchangedDocument");
  const auto kKontext = kontext("/CrossIndustryInvoice/ExchangedDocumentContext");
  const std::string riadok = "/CrossIndustryInvoice/SupplyChainTradeTransaction/IncludedSupplyChainTradeLineItem";
  const std::string hlavicka = "/CrossIndustryInvoice/SupplyChainTradeTransaction/ApplicableHeader";
  kazdy(pr, kKontext, v, "CII-SR-009", [&](int i) { return pocet(p(i), "GuidelineSpecifiedDocumentContextParameter") == 1; });
  kazdy(pr, kKontext, v, "CII-SR-010", [&](int i) { return pocet(p(i), "GuidelineSpecifiedDocumentContextParameter/ID") == 1; });
  kazdy(pr, kDokument, v, "CII-SR-014", [&](int i) { return pocet(p(i), "TypeCode") == 1; });
  const auto kProdukt = kontext(riadok + "/SpecifiedTradeProduct");
  kazdy(pr, kProdukt, v, "CII-SR-046", [&](int i) {
    const auto g = p(i).deti("GlobalID");
    return g.empty() || std::any_of(g.begin(), g.end(), [](Prvok x) { return x.atributPohlad("schemeID").has_value(); });
  });
  kazdy(pr, kProdukt, v, "CII-SR-090",
        [&](int i) { return !ex(p(i), "OriginTradeCountry") || pocet(p(i), "OriginTradeCountry/ID") == 1; });
  const auto kVlastnost = kontext(riadok + "/SpecifiedTradeProduct/ApplicableProductCharacteristic");
  kazdy(pr, kVlastnost, v, "CII-SR-069", [&](int i) { return pocet(p(i), "Description") == 1; });
  kazdy(pr, kVlastnost, v, "CII-SR-072", [&](int i) { return pocet(p(i), "Value") == 1; });
  const auto kDohodaRiadku = kontext(riadok + "/SpecifiedLineTradeAgreement");
  kazdy(pr, kDohodaRiadku, v, "CII-SR-439", [&](int i) { return pocet(p(i), "NetPriceProductTradePrice/ChargeAmount") == 1; });
  kazdy(pr, kDohodaRiadku, v, "CII-SR-119", [&](int i) {
    const auto z = p(i).vsetky("GrossPriceProductTradePrice/AppliedTradeAllowanceCharge");
    bool zlava = false, suma = false, indikatorUvedeny = false;
    for (const auto& a : z) {
      for (const auto& x : a.deti("ChargeIndicator")) {
        indikatorUvedeny = true;
        for (const auto& b : x.deti("Indicator")) zlava = zlava || nsp(b.surovyText()) == "false" || nsp(b.surovyText()) == "0";
      }
      suma = suma || ex(a, "ActualAmount");
    }
    return (zlava && suma) || (!indikatorUvedeny && !suma);
  });
  kazdy(pr, kontext("//SpecifiedTradeAllowanceCharge"), v, "CII-SR-463", [&](int i) { return ex(p(i), "ChargeIndicator"); });
  const auto kVyrovnanieRiadku = kontext(riadok + "/SpecifiedLineTradeSettlement");
  kazdy(pr, kVyrovnanieRiadku, v, "CII-SR-454", [&](int i) { return pocet(p(i), "ApplicableTradeTax") == 1; });
  auto dokladySTypom = [&](Prvok x, std::string_view typ, bool normalizuj, std::string_view pod) {
    std::size_t n = 0;
    for (const auto& a : x.deti("AdditionalReferencedDocument")) {
      bool je = false;
      for (const auto& t2 : a.deti("TypeCode")) je = je || (normalizuj ? nsp(t2.surovyText()) == typ : t2.surovyText() == typ);
      if (je) n += pod.empty() ? 1 : a.deti(pod).size();
    }
    return n;
  };
  kazdy(pr, kVyrovnanieRiadku, v, "CII-SR-474", [&](int i) { return dokladySTypom(p(i), "130", true, {}) <= 1; });
  const auto kDohoda = kontext(hlavicka + "TradeAgreement");
  auto nieObe = [&](Prvok x, std::string_view a, std::string_view b) { return !(ex(x, a) && ex(x, b)); };
  kazdy(pr, kDohoda, v, "CII-SR-450", [&](int i) { return nieObe(p(i), "BuyerTradeParty/ID", "BuyerTradeParty/GlobalID"); });
  kazdy(pr, kDohoda, v, "CII-SR-457", [&](int i) { return dokladySTypom(p(i), "50", false, {}) <= 1; });
  kazdy(pr, kDohoda, v, "CII-SR-458", [&](int i) { return dokladySTypom(p(i), "130", false, {}) <= 1; });
  kazdy(pr, kDohoda, v, "CII-SR-465", [&](int i) {
    return nieObe(p(i), "SellerTradeParty/DefinedTradeContact/PersonName", "SellerTradeParty/DefinedTradeContact/DepartmentName");
  });
  kazdy(pr, kDohoda, v, "CII-SR-466", [&](int i) {
    return nieObe(p(i), "BuyerTradeParty/DefinedTradeContact/PersonName", "BuyerTradeParty/DefinedTradeContact/DepartmentName");
  });
  kazdy(pr, kDohoda, v, "CII-SR-475", [&](int i) { return dokladySTypom(p(i), "916", true, "Name") <= 1; });
  kazdy(pr, kDohoda, v, "CII-SR-476", [&](int i) { return dokladySTypom(p(i), "916", true, "AttachmentBinaryObject") <= 1; });
  kazdy(pr, kontext(hlavicka + "TradeDelivery"), v, "CII-SR-449",
        [&](int i) { return nieObe(p(i), "ShipToTradeParty/ID", "ShipToTradeParty/GlobalID"); });
  const auto kVyrovnanie = kontext(hlavicka + "TradeSettlement");
  kazdy(pr, kVyrovnanie, v, "CII-SR-451", [&](int i) { return nieObe(p(i), "PayeeTradeParty/ID", "PayeeTradeParty/GlobalID"); });
  kazdy(pr, kVyrovnanie, v, "CII-SR-462", [&](int) {
    std::vector<std::string_view> h;
    for (int j : d.podlaMena("DueDateTypeCode", "ApplicableTradeTax")) {
      const auto s = d.uzly[j].p.surovyText();
      if (std::find(h.begin(), h.end(), s) == h.end()) h.push_back(s);
    }
    return h.size() <= 1;
  });
  kazdy(pr, kVyrovnanie, v, "CII-SR-470", [&](int i) {
    for (const auto& m : p(i).deti("SpecifiedTradeSettlementPaymentMeans")) {
      const auto kod = t(m, "TypeCode");
      if ((kod == "30" || kod == "58") && !ex(m, "PayeePartyCreditorFinancialAccount/IBANID") &&
          !ex(m, "PayeePartyCreditorFinancialAccount/ProprietaryID"))
        return false;
    }
    return true;
  });
  // Every payment means has the same type code and the same text.
  auto rovnake = [&](std::string_view meno) {
    std::string prva;
    bool je = false;
    for (int j : d.podlaMena(meno, "SpecifiedTradeSettlementPaymentMeans")) {
      const auto s = nsp(d.uzly[j].p.surovyText());
      if (!je) prva = s, je = true;
      else if (s != prva) return false;
    }
    return true;
  };
  kazdy(pr, kontext("/CrossIndustryInvoice"), v, "CII-SR-467", [&](int) { return rovnake("TypeCode"); });
  kazdy(pr, kontext("/CrossIndustryInvoice"), v, "CII-SR-468", [&](int) { return rovnake("Information"); });

  // Referenced documents: what only some of them may carry.
  const auto kDoklad = kontext("//*ReferencedDocument");
  auto dalsi = [&](int i, std::string_view typ) {
    return d.uzly[i].meno == "AdditionalReferencedDocument" && rovna(p(i), "TypeCode", typ);
  };
  kazdy(pr, kDoklad, v, "CII-DT-015", [&](int i) { return !ex(p(i), "URIID") || dalsi(i, "916"); });
  kazdy(pr, kDoklad, v, "CII-DT-018", [&](int i) {
    return !ex(p(i), "TypeCode") || (d.uzly[i].meno == "AdditionalReferencedDocument" &&
                                     (rovna(p(i), "TypeCode", "50") || rovna(p(i), "TypeCode", "130") ||
                                      rovna(p(i), "TypeCode", "916")));
  });
  kazdy(pr, kDoklad, v, "CII-DT-021", [&](int i) { return !ex(p(i), "Name") || dalsi(i, "916"); });
  kazdy(pr, kDoklad, v, "CII-DT-022", [&](int i) { return !ex(p(i), "AttachmentBinaryObject") || dalsi(i, "916"); });
  kazdy(pr, kDoklad, v, "CII-DT-024", [&](int i) { return !ex(p(i), "ReferenceTypeCode") || dalsi(i, "130"); });
  kazdy(pr, kDoklad, v, "CII-DT-027",
        [&](int i) { return !ex(p(i), "FormattedIssueDateTime") || d.uzly[i].meno == "InvoiceReferencedDocument"; });
  {
    bool jednotka = false;
    for (const auto& q : d.koren.vsetky("SupplyChainTradeTransaction/IncludedSupplyChainTradeLineItem/SpecifiedLineTradeDelivery/BilledQuantity"))
      jednotka = jednotka || q.atributPohlad("unitCode").has_value();
    kazdy(pr, kontext("//*Quantity"), v, "CII-DT-033", [&](int i) { return !maAtribut(d, i, "unitCode") || jednotka; });
  }
  const auto kDan = kontext("//*TradeTax");
  kazdy(pr, kDan, v, "CII-DT-037", [&](int i) { return !ex(p(i), "TypeCode") || rovna(p(i), "TypeCode", "VAT"); });
  auto vHlavicke = [&](int i) { return predok(d, i, "ApplicableHeaderTradeSettlement"); };
  kazdy(pr, kDan, v, "CII-DT-041", [&](int i) { return !ex(p(i), "BasisAmount") || vHlavicke(i); });
  kazdy(pr, kDan, v, "CII-DT-052", [&](int i) { return !ex(p(i), "ExemptionReasonCode") || d.uzly[i].meno == "ApplicableTradeTax"; });
  kazdy(pr, kDan, v, "CII-DT-098", [&](int i) { return !ex(p(i), "ExemptionReason") || d.uzly[i].meno == "ApplicableTradeTax"; });
  kazdy(pr, kDan, v, "CII-DT-054", [&](int i) { return !ex(p(i), "TaxPointDate") || vHlavicke(i); });
  kazdy(pr, kDan, v, "CII-DT-058", [&](int i) { return !ex(p(i), "DueDateTypeCode") || vHlavicke(i); });
  // Dates of the unqualified data type (udt:DateTimeString; qdt's are not judged).
  kazdy(pr, kontext("//DateTimeString"), v, "CII-DT-097", [&](int i) {
    return p(i).menoPriestoru() != kNsUdt || p(i).atributPohlad("format").value_or("") != "102" ||
           datum102(p(i).surovyText());
  });
}

}  // namespace kvadrel::pravidla
