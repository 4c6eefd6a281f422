// The normalised document `Doklad` and its parts. Every reader fills these; the checks, the page,
// the payment code, the collection views and the exports read nothing else.
//
// Conventions: an absent value is std::nullopt, never an empty text (the few fields that hold an
// empty text when missing are plain std::string). Numbers are doubles as read; dates are
// ten-character texts "YYYY-MM-DD". Lists are in document order.
#pragma once

#include <memory>
#include <optional>  // absent values
#include <string>    // texts
#include <vector>    // lists

#include "reader/data_prilohy.h"
#include "reader/kratke.h"
#include "zaklad/na_halde.h"

namespace kvadrel {

using Text = std::optional<std::string>;
using Cislo = std::optional<double>;

struct Identifikator {
  Text schema;
  std::string hodnota;
  bool operator==(const Identifikator&) const = default;
};

// The document's own parts hold their optional values as the compact kinds too (`KratkyText`,
// `KratkeCislo`: 16 and 8 bytes instead of 40 and 16), which takes a document from about 3 KB to
// under 2: a collection holds them by the hundred thousand.
struct Adresa {
  std::vector<std::string> riadky;
  KratkyText mesto, psc, oblast, krajina;
};

struct Kontakt {
  KratkyText meno, telefon, email, fax;
};

struct Strana {
  KratkyText nazov, obchodnyNazov, ico, dic, icDph;
  std::vector<Identifikator> identifikatory;
  std::optional<Identifikator> endpoint;
  std::optional<Adresa> adresa;
  KratkyText registracia;
  NaHalde<Kontakt> kontakt;
  KratkyText web;
};

struct Obdobie {
  Text od, do_;  // `do` is a keyword; serialised as "do"
};

struct ZlavaPrirazka {
  bool prirazka = false;
  double suma = 0;
  Cislo zaklad, percento;
  Text dovod, dovodKod, dphKategoria;
  Cislo dphSadzba;
};

struct Atribut {
  std::string nazov, hodnota;
};

// A document holds lines by the hundred: their optional values are the compact kinds (16 bytes a
// text, 8 a number) and the rare bulky parts live on the heap, so a line costs about a third.
struct Polozka {
  KratkyText cislo;
  std::string nazov;
  KratkyText popis;
  KratkeCislo mnozstvo;
  KratkyText jednotka;
  KratkeCislo jednCena, zakladMnozstva, hrubaCena, zlavaZCeny, suma;
  KratkyText dphKategoria;
  KratkeCislo dphSadzba, zlavaPercento;
  std::vector<ZlavaPrirazka> zlavyPrirazky;
  KratkyText kodPredavajuci, kodKupujuci;
  NaHalde<Identifikator> kodStandard;
  std::vector<std::string> klasifikacia;
  KratkyText krajinaPovodu, poznamka;
  NaHalde<Obdobie> obdobie;
  KratkyText objednavkaRiadok;
  std::vector<Atribut> atributy;
  KratkyText nadradeny;
  std::optional<bool> mimoSuctu, textovyRiadok;
};

struct RiadokDph {
  Cislo zaklad, dan;
  Text kategoria;
  Cislo sadzba;
  Text dovod, dovodKod;
};

struct Ucet {
  KratkyText iban, cislo, nazov, bic, kodBanky;
};

struct Inkaso {
  Text mandat, ucetPlatitela, veritel;
};

struct Platba {
  KratkyText sposobKod, sposobText, referencia;
  std::vector<Ucet> ucty;
  KratkyText karta;
  NaHalde<Inkaso> inkaso;
  KratkyText podmienky, vs, ks, ss;
};

struct SumaVMene {
  double suma = 0;
  std::string mena;
};

struct Sumy {
  KratkeCislo riadky, zlavy, prirazky, bezDph, dph;
  NaHalde<SumaVMene> dphMenaUctovania;
  KratkeCislo sDph, uhradene, zaokruhlenie, naUhradu;
};

struct Predchadzajuci {
  std::string cislo;
  Text datum;
};

struct InaReferencia {
  std::string typ, hodnota;
};

struct Referencie {
  KratkyText kupujuci, objednavka, predajnaObjednavka, zmluva, projekt, dodaciList, prijemka, tender,
      nakladoveStredisko;
  std::vector<Predchadzajuci> predchadzajuce;
  std::vector<InaReferencia> ine;
};

struct Priloha {
  Text id, popis, nazovSuboru, mime;
  DataPrilohy data;
  Text url;
  // The raw bytes of a file that travels beside the XML (the PDF around a hybrid invoice, a file of
  // an ISDOCX container), shared with the input instead of copied; `data` is Base64 from the XML.
  std::shared_ptr<const std::string> bajty;
};

struct ExtraUdaj {
  std::string kluc, hodnota;
};

struct Dodanie {
  std::optional<Strana> strana;
};

struct Doklad {
  std::string format;  // "ubl", "cii", "zugferd1", "isdoc", "pohoda", "nusk", "nazov-suboru"
  std::string syntax;
  KratkyText profil, proces;
  std::string druh = "faktura";
  KratkyText typKod;
  std::string cislo;
  KratkyText datumVystavenia, datumSplatnosti, datumDodania, datumDanovy;
  NaHalde<Obdobie> obdobie;
  std::string mena = "EUR";
  KratkyText menaDph;
  KratkeCislo kurz;
  Referencie referencie;
  std::vector<std::string> poznamky;
  Strana dodavatel, odberatel;
  NaHalde<Strana> prijemcaPlatby, danovyZastupca;
  NaHalde<Dodanie> dodanie;
  Platba platba;
  std::vector<ZlavaPrirazka> zlavyPrirazky;
  std::vector<Polozka> polozky;
  std::vector<RiadokDph> rozpisDph;
  Sumy sumy;
  std::vector<Priloha> prilohy;
  std::vector<ExtraUdaj> extra;
  std::optional<bool> neuplny;
};

}  // namespace kvadrel
