/*
 * Parses one subcommand's arguments against its option table and renders that same table as plain
 * help, a roff man page, and bash or zsh completion. moznostiPrikazu appends the shared --lang,
 * --quiet and --help to each command's own options, so the parser and every generator walk the
 * same list in the same order. Closed value lists are checked and normalised by vyberHodnotu
 * during parsing and are also printed in help, the man page and completion. jazykArgumentov reads
 * --lang straight from argv, without the option table, giving a language that can be settled
 * before parsuj, which words its errors in a.jazyk.
 */
#include "volby.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "app/jazyk.h"
#include "texty.h"

namespace kvadrel::cli {

namespace {
// Folds only ASCII capitals; bytes of multi-byte UTF-8 letters pass unchanged, so "Č" never
// matches "č".
std::string mala(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Returns the same list whatever language is given; the parameter exists so the function fits the
// hodnoty callback signature of an option.
std::vector<Hodnota> jazyky(Jazyk) { return {{"sk", "slovenčina"}, {"en", "English"}}; }

// "-o, --output=FILE" as help and the man page show it.
std::string hlavicka(const Moznost& m) {
  // Options without a short letter get four spaces in place of "-x, ", so long names line up in
  // help: "-q, --quiet" next to "    --lang=LANG".
  std::string r = m.kratka ? std::string("-") + m.kratka + ", " : std::string("    ");
  r += m.dlha;
  if (!m.meta.empty()) r += "=" + std::string(m.meta);
  return r;
}

// Display width of UTF-8 text: code points.
std::size_t sirka(std::string_view s) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "slovenčina" has 11 bytes
  // but width 10.
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Each command's own options come first and the shared ones after. Every consumer iterates this
// order, so help, the man page and completion list options identically.
std::vector<const Moznost*> moznostiPrikazu(const Prikaz& p) {
  std::vector<const Moznost*> r;
  for (const auto& m : p.moznosti) r.push_back(&m);
  for (const auto& m : spolocneMoznosti()) r.push_back(&m);
  return r;
}

// Prefixes the program and command name, e.g. "kvadrel pdf: option --port needs a value".
std::string spravaChyby(Jazyk jazyk, const Prikaz& p, std::string_view kluc, const ParametreTextu& param) {
  return "kvadrel " + std::string(p.meno) + ": " + text(jazyk, kluc, param);
}

// roff needs its own escapes for backslashes, leading dots and hyphens of options.
std::string roff(std::string_view s) {
  std::string r;
  for (char c : s) {
    if (c == '\\') r += "\\e";
    else if (c == '-') r += "\\-";
    else r += c;
  }
  // A line starting with '.' or '\'' would be read as a roff request; the zero-width "\&" prevents
  // that.
  if (!r.empty() && (r[0] == '.' || r[0] == '\'')) r.insert(0, "\\&");
  return r;
}
}  // namespace

// A reference must be returned even when the option was never given, so a static empty vector
// serves every absent option.
const std::vector<std::string>& Argumenty::vsetky(std::string_view m) const {
  static const std::vector<std::string> ziadne;
  const auto it = moznosti.find(m);
  return it == moznosti.end() ? ziadne : it->second;
}

const std::vector<Moznost>& spolocneMoznosti() {
  // Built once; moznostiPrikazu keeps pointers into this vector, so it must never be rebuilt or
  // resized. A short letter of 0 means none, and an empty meta marks a flag.
  static const std::vector<Moznost> m{
      {"--lang", 0, "LANG", "o.lang", jazyky},
      {"--quiet", 'q', "", "o.quiet"},
      {"--help", 'h', "", "o.help"},
  };
  return m;
}

// An exact match wins first. Otherwise a case-insensitive match is accepted only when it is
// unique, and two candidates give nullopt. With values sk and en, "EN" returns "en": the canonical
// spelling, not the input.
std::optional<std::string> vyberHodnotu(const std::vector<Hodnota>& hodnoty, std::string_view vstup) {
  for (const auto& h : hodnoty)
    if (h.meno == vstup) return h.meno;
  std::optional<std::string> najdena;
  for (const auto& h : hodnoty)
    if (mala(h.meno) == mala(vstup)) {
      if (najdena) return std::nullopt;
      najdena = h.meno;
    }
  return najdena;
}

// Joins the value names with ", ", e.g. "sk, en"; an empty list gives "".
std::string zoznamHodnot(const std::vector<Hodnota>& hodnoty) {
  std::string r;
  for (const auto& h : hodnoty) r += (r.empty() ? "" : ", ") + h.meno;
  return r;
}

std::optional<Jazyk> jazykArgumentov(int argc, char** argv, int od) {
  // The locale decides the language of texts, and of the message refusing --lang.
  const Jazyk jazyk = app::jazykProstredia();
  std::optional<std::string> zadany;
  // Stops at "--" just as parsuj does, so a path named "--lang" after it is not taken as the
  // option. A later --lang overwrites an earlier one.
  for (int i = od; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--lang") {
      if (i + 1 >= argc) break;  // the parser reports the missing value
      zadany = argv[++i];
    } else if (arg.starts_with("--lang=")) {
      // 7 is the length of "--lang=".
      zadany = std::string(arg.substr(7));
    }
  }
  if (!zadany) return jazyk;
  const auto h = vyberHodnotu(jazyky(jazyk), *zadany);
  // nullopt tells the caller the refusal is already printed on standard error.
  if (!h) {
    std::cerr << "kvadrel: "
              << text(jazyk, "e.hodnota", {{"m", "--lang"}, {"h", *zadany}, {"prijate", zoznamHodnot(jazyky(jazyk))}}) << "\n";
    return std::nullopt;
  }
  return jazykZKodu(*h);
}

// Returns an error message or nullopt, filling a.cesty and a.moznosti. Every occurrence appends,
// so repeated options keep all their values in order; a flag adds an empty string each time it is
// given.
std::optional<std::string> parsuj(const Prikaz& p, int argc, char** argv, int od, Argumenty& a) {
  const auto vsetky = moznostiPrikazu(p);
  bool koniecMoznosti = false;
  for (int i = od; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" means standard input, so it is a path, not an option. Paths may be interleaved
    // freely with options.
    if (koniecMoznosti || arg == "-" || !arg.starts_with("-")) {
      a.cesty.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      koniecMoznosti = true;
      continue;
    }
    // --name=value, --name value, -o value, -ovalue
    std::string_view meno = arg;
    std::optional<std::string> hodnota;
    const Moznost* m = nullptr;
    if (arg.starts_with("--")) {
      // The split is at the first '=', so "--filter=druh=x" gives the name --filter and the value
      // "druh=x".
      if (const auto rovna = arg.find('='); rovna != arg.npos) {
        meno = arg.substr(0, rovna);
        hodnota = std::string(arg.substr(rovna + 1));
      }
      // Every candidate is compared and the last match is kept, so the shared options would win
      // over a command option of the same name.
      for (const auto* x : vsetky)
        if (x->dlha == meno) m = x;
    } else {
      // arg has at least two bytes here: it starts with '-' and is neither "-" nor a long option.
      for (const auto* x : vsetky)
        if (x->kratka == arg[1]) m = x;
      if (m && arg.size() > 2) {
        if (m->meta.empty()) m = nullptr;  // no bundled flags: "-qh" is refused as a whole
        else hodnota = std::string(arg.substr(2));
      }
    }
    if (!m) return spravaChyby(a.jazyk, p, "e.moznost", {{"m", std::string(arg)}});
    if (m->meta.empty()) {
      if (hodnota) return spravaChyby(a.jazyk, p, "e.nechceHodnotu", {{"m", std::string(m->dlha)}});
      a.moznosti[std::string(m->dlha)].emplace_back();
      continue;
    }
    if (!hodnota) {
      // The next word is taken even if it starts with '-', so "-o -" writes to standard output.
      if (i + 1 >= argc) return spravaChyby(a.jazyk, p, "e.bezHodnoty", {{"m", std::string(m->dlha)}});
      hodnota = argv[++i];
    }
    // Options marked otvorene pass their values through unchecked here.
    if (m->hodnoty && !m->otvorene) {
      const auto zoznam = m->hodnoty(a.jazyk);
      const auto h = vyberHodnotu(zoznam, *hodnota);
      if (!h)
        return spravaChyby(a.jazyk, p, "e.hodnota", {{"m", std::string(m->dlha)}, {"h", *hodnota}, {"prijate", zoznamHodnot(zoznam)}});
      // Stores the canonical spelling, so later code compares against the table's names only.
      hodnota = *h;
    }
    a.moznosti[std::string(m->dlha)].push_back(*hodnota);
  }
  return std::nullopt;
}

void pomocPrikazu(std::ostream& o, Jazyk jazyk, const Prikaz& p) {
  o << text(jazyk, "pouzitie") << ": kvadrel " << p.meno << " " << p.synopsa << "\n\n" << text(jazyk, p.popis) << "\n";
  // A command with optional paths prints no PATH line.
  if (p.cesty != Prikaz::Cesty::volitelne) o << text(jazyk, p.cesty == Prikaz::Cesty::vzorka ? "cestaVzorka" : "cesta") << "\n";
  o << "\n" << text(jazyk, "moznosti") << "\n";
  const auto vsetky = moznostiPrikazu(p);
  std::size_t siroka = 0;
  // Aligns help texts to the widest header plus two spaces.
  for (const auto* m : vsetky) siroka = std::max(siroka, hlavicka(*m).size());
  for (const auto* m : vsetky) {
    const auto h = hlavicka(*m);
    o << "  " << h << std::string(siroka - h.size() + 2, ' ') << text(jazyk, m->pomoc) << "\n";
    if (!m->hodnoty) continue;
    const auto hodnoty = m->hodnoty(jazyk);
    const bool popisane = std::any_of(hodnoty.begin(), hodnoty.end(), [](const Hodnota& x) { return !x.popis.empty(); });
    // Two spaces of indent plus the two-space gap put the value lines under the help text column.
    const std::string odsadenie(siroka + 4, ' ');
    // Values without any description are listed on one comma-separated line.
    if (!popisane) {
      o << odsadenie << text(jazyk, "hodnoty") << ": " << zoznamHodnot(hodnoty) << "\n";
      continue;
    }
    std::size_t s = 0;
    // Value columns are aligned by code points, so names with diacritics still line up.
    for (const auto& x : hodnoty) s = std::max(s, sirka(x.meno));
    for (const auto& x : hodnoty) o << odsadenie << x.meno << std::string(s - sirka(x.meno) + 2, ' ') << x.popis << "\n";
  }
  o << "\n" << text(jazyk, "priklad") << "\n  " << p.priklad << "\n";
}

void pomocVseobecna(std::ostream& o, Jazyk jazyk, const std::vector<Prikaz>& prikazy) {
  o << text(jazyk, "pouzitie") << ": kvadrel " << text(jazyk, "synopsa") << "\n       kvadrel "
    << text(jazyk, "synopsaOkno") << "\n\n" << text(jazyk, "uvod") << "\n\n"
    << text(jazyk, "prikazy") << "\n";
  std::size_t siroka = 0;
  for (const auto& p : prikazy) siroka = std::max(siroka, p.meno.size());
  for (const auto& p : prikazy) {
    auto popis = text(jazyk, p.popis);
    // Only the first sentence is kept, including its dot: serve's description stops before "Ends
    // on Ctrl-C.".
    if (const auto bodka = popis.find(". "); bodka != popis.npos) popis = popis.substr(0, bodka + 1);
    o << "  " << p.meno << std::string(siroka - p.meno.size() + 2, ' ') << popis << "\n";
  }
  o << "\n" << text(jazyk, "globalne") << "\n\n" << text(jazyk, "viac") << "\n\n" << text(jazyk, "navratove") << "\n";
}

void manualovaStranka(std::ostream& o, Jazyk jazyk, const std::vector<Prikaz>& prikazy, std::string_view verzia) {
  // The first line names the encoding, so that man reads the diacritics as UTF-8 under any locale. On
  // an ASCII terminal (LANG=C) groff drops the letters Latin-1 lacks: they fall back to their base letter.
  o << ".\\\" -*- coding: UTF-8 -*-\n";
  // Each pair becomes a ".fchar" request giving groff a fallback glyph for that character when the
  // output device has none.
  static constexpr std::pair<const char*, char> kZaklad[] = {
      {"010C", 'C'}, {"010D", 'c'}, {"010E", 'D'}, {"010F", 'd'}, {"011A", 'E'}, {"011B", 'e'}, {"0139", 'L'},
      {"013A", 'l'}, {"013D", 'L'}, {"013E", 'l'}, {"0147", 'N'}, {"0148", 'n'}, {"0154", 'R'}, {"0155", 'r'},
      {"0158", 'R'}, {"0159", 'r'}, {"0160", 'S'}, {"0161", 's'}, {"0164", 'T'}, {"0165", 't'}, {"016E", 'U'},
      {"016F", 'u'}, {"017D", 'Z'}, {"017E", 'z'}};
  for (const auto& [kod, pismeno] : kZaklad) o << ".fchar \\[u" << kod << "] " << pismeno << "\n";
  // The date field of .TH is left empty.
  o
    << ".TH KVADREL 1 \"\" \"kvadrel " << verzia << "\" \"" << text(jazyk, "man.sekcia") << "\"\n"
    << ".SH " << text(jazyk, "man.meno") << "\nkvadrel \\- " << roff(text(jazyk, "nazov")) << "\n"
    << ".SH " << text(jazyk, "man.pouzitie") << "\n.B kvadrel\n" << roff(text(jazyk, "synopsa"))
    << "\n.br\n.B kvadrel\n\\-\\-version | \\-\\-help\n"
    << ".SH " << text(jazyk, "man.popis") << "\n" << roff(text(jazyk, "uvod")) << "\n.PP\n" << roff(text(jazyk, "cesta")) << "\n"
    << ".SH " << text(jazyk, "man.prikazy") << "\n";
  for (const auto& p : prikazy) {
    o << ".SS \"kvadrel " << p.meno << " " << roff(p.synopsa) << "\"\n" << roff(text(jazyk, p.popis)) << "\n";
    for (const auto* m : moznostiPrikazu(p)) {
      auto h = hlavicka(*m);
      // Strips the four spaces hlavicka adds for options without a short form.
      h.erase(0, h.find_first_not_of(' '));
      o << ".TP\n.B " << roff(h) << "\n" << roff(text(jazyk, m->pomoc)) << "\n";
      if (!m->hodnoty) continue;
      const auto hodnoty = m->hodnoty(jazyk);
      o << ".RS\n";
      for (const auto& x : hodnoty)
        o << ".TP\n.B " << roff(x.meno) << "\n" << roff(x.popis.empty() ? std::string() : x.popis) << "\n";
      o << ".RE\n";
    }
    o << ".PP\n" << roff(text(jazyk, "priklad")) << "\n.RS\n.B " << roff(p.priklad) << "\n.RE\n";
  }
  o << ".SH " << text(jazyk, "man.prostredie") << "\n" << roff(text(jazyk, "prostredie")) << "\n"
    << ".SH " << text(jazyk, "man.navratove") << "\n" << roff(text(jazyk, "navratove")) << "\n";
}

namespace {
// Joins words with single spaces into the list that compgen -W splits again.
std::string spoj(const std::vector<std::string>& slova) {
  std::string r;
  for (const auto& s : slova) r += (r.empty() ? "" : " ") + s;
  return r;
}

// One command's branch: the value of the option before the word or joined to it by "=", then the
// options, then its positional arguments (their own words, else file names).
void slovaPrikazu(std::ostream& o, const Prikaz& p) {
  o << "    " << p.meno << ")\n      case $opt in\n";
  for (const auto* m : moznostiPrikazu(p)) {
    if (m->meta.empty()) continue;
    o << "        " << m->dlha;
    if (m->kratka) o << "|-" << m->kratka;
    o << ")\n          ";
    if (m->hodnoty && m->otvorene) {
      // FIELD=VALUE: the fields, then the values of a field with a closed set.
      std::vector<std::string> polia;
      o << "if [[ $val == *=* ]]; then\n            case ${val%%=*} in\n";
      // Field and value names are always taken in English.
      for (const auto& h : m->hodnoty(Jazyk::en)) {
        polia.push_back(h.meno + "=");
        // Fields without a closed value list get no branch, so nothing is offered after their "=".
        if (!h.hodnoty.empty()) o << "              " << h.meno << ") _kvadrel_slova '" << spoj(h.hodnoty) << "' \"${val#*=}\" ;;\n";
      }
      o << "            esac\n          else\n            _kvadrel_slova '" << spoj(polia)
        << "' \"$val\"; compopt -o nospace 2>/dev/null\n          fi; return ;;\n";
    } else if (m->hodnoty) {
      std::vector<std::string> slova;
      for (const auto& h : m->hodnoty(Jazyk::en)) slova.push_back(h.meno);
      o << "_kvadrel_slova '" << spoj(slova) << "' \"$val\"; return ;;\n";
    } else if (m->meta == "DIR") {
      o << "_kvadrel_cesty -d \"$val\"; return ;;\n";
    } else if (m->meta.find("FILE") != std::string_view::npos) {
      o << "_kvadrel_cesty -f \"$val\"; return ;;\n";
    } else {
      o << "return ;;\n";
    }
  }
  std::vector<std::string> moznosti;
  for (const auto* m : moznostiPrikazu(p)) {
    moznosti.emplace_back(m->dlha);
    if (m->kratka) moznosti.push_back(std::string("-") + m->kratka);
  }
  // A word starting with '-' is completed from option names; otherwise from the command's own
  // words, else file names.
  o << "      esac\n      if [[ $cur == -* ]]; then\n        _kvadrel_slova '" << spoj(moznosti) << "' \"$cur\"\n      else\n        ";
  if (p.slovaCiest) o << "_kvadrel_slova '" << spoj(p.slovaCiest()) << "' \"$cur\"";
  else o << "_kvadrel_cesty -f \"$cur\"";
  o << "\n      fi ;;\n";
}
}  // namespace

// Writes the fixed helper functions and word-rejoining prologue, then one case branch per command.
void doplnovanieBash(std::ostream& o, const std::vector<Prikaz>& prikazy) {
  std::vector<std::string> mena;
  for (const auto& p : prikazy) mena.emplace_back(p.meno);
  o << R"(# bash completion for kvadrel (generated by `kvadrel completion bash`)
# Replies are one per line, so names with spaces stay whole. Where bash breaks words at "=", it
# replaces only the text after it, and the replies leave out what comes before.
_kvadrel_slova() {  # WORDS TEXT: the words (apart by spaces) that begin with the text
  local pred=
  [[ $COMP_WORDBREAKS == *=* ]] || pred=${cur%"$2"}
  COMPREPLY=($(IFS=$' \t\n'; compgen -W "$1" -P "$pred" -- "$2"))
}
_kvadrel_cesty() {  # -f|-d TEXT: files or folders that begin with the text
  local pred=
  [[ $COMP_WORDBREAKS == *=* ]] || pred=${cur%"$2"}
  COMPREPLY=($(compgen "$1" -P "$pred" -- "$2"))
}
_kvadrel() {
  local IFS=$'\n' i cur prev opt val w=()
  # The words again as typed: bash splits "--sort=x" and "druh=x" at "=".
  for ((i = 1; i <= COMP_CWORD; i++)); do
    if ((${#w[@]})) && [[ ${COMP_WORDS[i]} == = || ${COMP_WORDS[i-1]} == = ]]; then
      w[${#w[@]}-1]+=${COMP_WORDS[i]}
    else
      w+=("${COMP_WORDS[i]}")
    fi
  done
  cur=${w[${#w[@]}-1]}
  COMPREPLY=()
  if ((${#w[@]} == 1)); then
    _kvadrel_slova ')" << spoj(mena) << R"( --help --version' "$cur"
    return
  fi
  prev=${w[${#w[@]}-2]}
  if [[ $cur == --*=* ]]; then
    opt=${cur%%=*} val=${cur#*=}
  else
    opt=$prev val=$cur
  fi
  case ${w[0]} in
)";
  for (const auto& p : prikazy) slovaPrikazu(o, p);
  o << "  esac\n}\ncomplete -o filenames -F _kvadrel kvadrel\n";
}

// zsh gets the very same bash script, run through bashcompinit, with compopt defined as a no-op.
void doplnovanieZsh(std::ostream& o, const std::vector<Prikaz>& prikazy) {
  o << "# zsh completion for kvadrel: eval \"$(kvadrel completion zsh)\" in ~/.zshrc\n"
       "autoload -U +X compinit && compinit\nautoload -U +X bashcompinit && bashcompinit\n"
       "compopt() { :; }\n";
  doplnovanieBash(o, prikazy);
}

}  // namespace kvadrel::cli
