/*
 * Holds every command-line text as one row with a key, a Slovak and an English version, and turns
 * a key plus named parameters into the finished string. The private najdi finds a row by key. It
 * uses binary search when the table passes a one-time sortedness check, and otherwise compares row
 * by row, so a misplaced row costs speed but never makes a present key unfindable. The public text
 * chooses the language column and fills in "{name}" placeholders from the caller's list. Callers
 * see only text; the table and najdi are reachable from nowhere else.
 */
#include "texty.h"

#include <algorithm>
#include <array>

namespace kvadrel::cli {

namespace {
// One row of the table: the lookup key and the same message in both languages. All three views
// point at string literals written in the table itself, so a row owns nothing, copying it is
// cheap, and the whole table can be a compile-time constant.
struct Riadok {
  // Keys are compared byte by byte through std::string_view's operator<, the single order that
  // both the sortedness check and the binary search assume. Byte order puts capital letters before
  // small ones and '.' before letters: "e.anonymCiel" < "e.anonymKopia" because 'C' (0x43) < 'K'
  // (0x4B), and "e.zipVelky" < "fp.do" because 'e' < 'f'. Sentence text, placeholders and
  // non-ASCII letters only ever appear in sk and en, never in kluc, which keeps the ordering
  // purely ASCII.
  std::string_view kluc, sk, en;
};

// Sorted by key (checked on first use).
constexpr auto kTexty = std::to_array<Riadok>({
    {"bezOkna", "Bez okna: „kvadrel --help“ vypíše príkazy a „kvadrel serve“ otvorí aplikáciu v prehliadači.",
     "Without a window: “kvadrel --help” lists the commands and “kvadrel serve” runs the application in a browser."},
    {"cesta", "CESTA sú súbory, priečinky (čítané rekurzívne) a kontajnery ZIP; „-“ je štandardný vstup.",
     "PATH is any mix of files, folders (read recursively) and ZIP containers; \"-\" is standard input."},
    {"cestaVzorka", "CESTA sú súbory, priečinky a kontajnery ZIP; „-“ je štandardný vstup; bez CESTY vstavaná ukážková faktúra.",
     "PATH is any mix of files, folders and ZIP containers; \"-\" is standard input; without PATH, the built-in sample invoice."},
    {"e.anonymCiel", "chýba -o SÚBOR.xml („-“ pre štandardný výstup)",
     "-o FILE.xml is missing (\"-\" for standard output)"},
    {"e.anonymKopia", "kópia sa nedala vytvoriť ({chyba})",
     "the copy could not be made ({chyba})"},
    {"e.anonymSumy", "sumy sa nedajú nahradiť bez zmeny nálezov súčtov; zapíšte kópiu bez --amounts",
     "the amounts cannot be replaced without changing the totals' findings; write the copy without --amounts"},
    {"e.bezHodnoty", "možnosť {m} potrebuje hodnotu", "option {m} needs a value"},
    {"e.bezKodu", "prvý doklad nemá kód PAY by square", "the first document has no PAY by square code"},
    {"e.bezZalohy", "nenašiel sa žiadny index zálohy (index.json)", "no backup index (index.json) found"},
    {"e.by", "chýba --by rok|mesiac|firma", "--by rok|mesiac|firma is required"},
    {"e.cesta", "chýba CESTA (súbory, priečinky alebo ZIP; „-“ pre štandardný vstup)",
     "PATH is missing (files, folders or ZIP; \"-\" for standard input)"},
    {"e.exportCiel", "chýba -o SÚBOR (.csv, .xlsx alebo .xml; „-“ pre štandardný výstup s --format)",
     "-o FILE is missing (.csv, .xlsx or .xml; \"-\" for standard output with --format)"},
    {"e.filterTvar", "--filter berie POLE=HODNOTA, nie „{h}“", "--filter takes FIELD=VALUE, not '{h}'"},
    {"e.format", "formát sa z „{s}“ nedá určiť: použite koncovku .csv, .xlsx alebo .xml, alebo --format csv|xlsx|xml",
     "cannot tell the format from '{s}': use an ending .csv, .xlsx or .xml, or --format csv|xlsx|xml"},
    {"e.hodnota", "{m}: neznáma hodnota „{h}“; prijaté hodnoty: {prijate}", "{m}: unknown value '{h}'; accepted values: {prijate}"},
    {"e.hodnotaFiltra", "--filter {p}: hodnota „{h}“ nie je prijatá; prijaté: {prijate}",
     "--filter {p}: the value '{h}' is not accepted; accepted: {prijate}"},
    {"e.moznost", "neznáma možnosť „{m}“", "unknown option '{m}'"},
    {"e.nechceHodnotu", "možnosť {m} neberie hodnotu", "option {m} takes no value"},
    {"e.necitatelna", "{s}: nedá sa čítať ({chyba})", "{s}: cannot be read ({chyba})"},
    {"e.nieSubor", "nie je súbor ani priečinok", "not a file or folder"},
    {"e.pdfCiel", "zadajte -o SÚBOR.pdf (prvý doklad, alebo s --all všetky v jednom súbore) alebo --to PRIEČINOK",
     "give -o FILE.pdf (the first document, or with --all all of them in one file) or --to DIR"},
    {"e.poleFiltra", "--filter: neznáme pole „{p}“; polia: {prijate}", "--filter: unknown field '{p}'; fields: {prijate}"},
    {"e.port", "--port berie číslo od 0 do 65535", "--port takes a number from 0 to 65535"},
    {"e.prikaz", "neznámy príkaz „{p}“", "unknown command '{p}'"},
    {"e.program", "program {p} nie je nainštalovaný", "the program {p} is not installed"},
    {"e.qrCiel", "chýba -o SÚBOR.svg („-“ pre štandardný výstup)", "-o FILE.svg is missing (\"-\" for standard output)"},
    {"e.schemaBezTo", "--scheme platí len s --to", "--scheme applies to --to only"},
    {"e.shell", "zadajte shell: bash alebo zsh", "name the shell: bash or zsh"},
    {"e.sortCiel", "zadajte cieľový priečinok --to PRIEČINOK alebo súbor --zip SÚBOR.zip (jedno z nich)",
     "give the target folder with --to DIR or a file with --zip FILE.zip (one of them)"},
    {"e.modulPdf", "PDF sa nedá vytvoriť, chýba súčasť programu na PDF: {e}", "no PDF can be made: the program's PDF component is missing: {e}"},
    {"e.spojenie", "PDF sa nepodarilo spojiť do jedného súboru", "the PDFs could not be joined into one file"},
    {"e.stdout", "nedá sa zapísať na štandardný výstup", "cannot write to standard output"},
    {"e.terminal", "binárny výstup sa nepíše na terminál: presmerujte ho (> súbor, | príkaz) alebo použite -o SÚBOR",
     "binary output is not written to a terminal: redirect it (> file, | command) or use -o FILE"},
    {"e.vstup", "{s} je jeden zo vstupných súborov; neprepisujem ho", "{s} is one of the input files; not overwriting it"},
    {"e.zapis", "zápis zlyhal: {chyba}", "write failed: {chyba}"},
    {"e.ziadenDoklad", "nenašiel sa žiadny doklad", "no document found"},
    {"e.ziadneSubory", "nenašli sa žiadne súbory faktúr", "no invoice files found"},
    {"e.zipVelky", "priveľa údajov na jeden súbor ZIP", "too much for one ZIP file"},
    {"fp.do", "dátum do vrátane: 2021-01-31 alebo 31.1.2021", "issue date to, inclusive: 2021-01-31 or 31.1.2021"},
    {"fp.firma", "kľúč protistrany: ico:12345678 alebo n:nazov", "counterparty key: ico:12345678 or n:name"},
    {"fp.mesiac", "mesiac vystavenia: RRRR-MM", "issue month: YYYY-MM"},
    {"fp.od", "dátum od vrátane: 2021-01-01 alebo 1.1.2021", "issue date from, inclusive: 2021-01-01 or 1.1.2021"},
    {"fp.rok", "rok vystavenia: RRRR", "issue year: YYYY"},
    {"fp.sumaDo", "suma s DPH najviac: číslo", "gross amount at most: a number"},
    {"fp.sumaOd", "suma s DPH najmenej: číslo", "gross amount at least: a number"},
    {"fp.text", "hľadaný text (všetky slová, bez ohľadu na diakritiku)", "search text (every word, diacritics ignored)"},
    {"globalne", "Každý príkaz berie --lang sk|en, -q/--quiet a -h/--help. kvadrel --version vypíše verziu.",
     "Every command takes --lang sk|en, -q/--quiet and -h/--help. kvadrel --version prints the version."},
    {"hodnoty", "hodnoty", "values"},
    {"man.meno", "NÁZOV", "NAME"},
    {"man.navratove", "NÁVRATOVÝ KÓD", "EXIT STATUS"},
    {"man.popis", "POPIS", "DESCRIPTION"},
    {"man.pouzitie", "POUŽITIE", "SYNOPSIS"},
    {"man.prikazy", "PRÍKAZY", "COMMANDS"},
    {"man.prostredie", "PROSTREDIE", "ENVIRONMENT"},
    {"man.sekcia", "Príkazy používateľa", "User Commands"},
    {"moznosti", "Možnosti:", "Options:"},
    {"n.anonymSumy", "Sumy vynásobené {n}",
     "Amounts multiplied by {n}"},
    {"n.faktury", "Zapísané faktúry: {n} → {s}", "Invoices written: {n} → {s}"},
    {"n.firmy", "Zapísané firmy: {n} → {s}", "Companies written: {n} → {s}"},
    {"n.kopirujem", "Kopírujem", "Copying"},
    {"n.kreslim", "Kreslím PDF", "Drawing PDFs"},
    {"n.nacitavam", "Načítavam", "Loading"},
    {"n.pdf", "PDF zapísané, dokladov: {n} → {s}", "PDF written, documents: {n} → {s}"},
    {"n.riadky", "Zapísané riadky: {n} → {s}", "Rows written: {n} → {s}"},
    {"n.vzorka", "bez CESTY: kontrolujem vstavanú ukážkovú faktúru", "no PATH given: checking the built-in sample invoice"},
    {"n.zapisane", "Zapísané: {s}", "Written: {s}"},
    {"n.zip", "Súbory v ZIP: {n} → {s}", "Files in the ZIP: {n} → {s}"},
    {"navratove",
     "Návratový kód: 0 úspech; 1 záznam bez dokladu alebo s chybou, záloha so zmenenými alebo chýbajúcimi súbormi, "
     "doklad bez kódu (qr); 2 zlé použitie; 3 (verify) žiadny index zálohy; 4 výstup sa nedal zapísať; "
     "5 zadaná CESTA sa nedala čítať (nahrádza 0 a 1).",
     "Exit status: 0 success; 1 an entry without a document or with an error finding, a backup with changed or "
     "missing files, a document without a payment code (qr); 2 bad usage; 3 (verify) no backup index found; "
     "4 an output could not be written; 5 a PATH given could not be read (replaces 0 and 1)."},
    {"nazov", "prehliadač elektronických faktúr v XML", "viewer of electronic invoices stored as XML"},
    {"o.all", "všetky doklady zoznamu, spojené do jedného PDF", "every document of the list, joined into one PDF"},
    {"o.amounts", "nahradiť aj sumy (všetky vynásobené jedným činiteľom, súčty sedia)",
     "replace the amounts too (all multiplied by one factor, totals still agree)"},
    {"o.asc", "vzostupne", "ascending"},
    {"o.by", "zoskupenie: podľa roka, mesiaca alebo firmy", "grouping: by year, month or company"},
    {"o.desc", "zostupne", "descending"},
    {"o.directory", "exportovať adresár firiem namiesto dokladov", "export the company directory instead of the documents"},
    {"o.errorsOnly", "len záznamy s chybou alebo upozornením", "only entries with an error or a warning"},
    {"o.filter", "filter, opakovateľný; polia a ich hodnoty:", "filter, repeatable; the fields and their values:"},
    {"o.format", "formát výstupu namiesto koncovky súboru (nutný pre -o -)", "output format instead of the file's ending (needed for -o -)"},
    {"o.help", "vypíše túto pomoc", "print this help"},
    {"o.json", "výstup v JSON", "print JSON"},
    {"o.lang", "jazyk textov (inak podľa LC_ALL / LC_MESSAGES / LANG)", "language of texts (default: from LC_ALL / LC_MESSAGES / LANG)"},
    {"o.man", "vypíše manuálovú stránku (roff)", "print the manual page (roff)"},
    {"o.noAttachmentData", "JSON bez obsahu príloh v Base64", "leave the attachments' Base64 content out of the JSON"},
    {"o.noPlaces", "bez miest dodania", "leave out delivery places"},
    {"o.open", "otvorí adresu cez xdg-open", "open the address with xdg-open"},
    {"o.outputAnonymize", "súbor XML na zápis; „-“ štandardný výstup",
     "the XML file to write; \"-\" standard output"},
    {"o.outputExport", "súbor na zápis; koncovka .csv, .xlsx alebo .xml (MK Soft) určí formát; „-“ štandardný výstup",
     "the file to write; its ending .csv, .xlsx or .xml (MK Soft) picks the format; \"-\" standard output"},
    {"o.outputPdf", "súbor PDF na zápis; „-“ štandardný výstup", "the PDF file to write; \"-\" standard output"},
    {"o.outputQr", "súbor SVG na zápis; „-“ štandardný výstup", "the SVG file to write; \"-\" standard output"},
    {"o.outputRender", "súbor HTML na zápis (predvolene štandardný výstup)", "the HTML file to write (default: standard output)"},
    {"o.port", "port (predvolene 0: ľubovoľný voľný)", "the port (default 0: any free port)"},
    {"o.quiet", "bez potvrdení a priebehu na štandardnom chybovom výstupe", "no confirmations or progress on standard error"},
    {"o.rules", "zapne druhú úroveň kontrol: všetky pravidlá EN 16931, alebo Peppol BIS 3.0 (vrátane EN 16931)",
     "turn on the second level of checks: every rule of EN 16931, or of Peppol BIS 3.0 (EN 16931 included)"},
    {"o.sample", "načíta do každej novej stránky aj vstavanú vzorovú faktúru", "load the built-in sample invoice into every new page too"},
    {"o.schemePdf", "členenie priečinkov pre --to (predvolene plocho)", "folder scheme for --to (default: plocho)"},
    {"o.schemeSort", "členenie priečinkov (predvolene rokMesiac)", "folder scheme (default: rokMesiac)"},
    {"o.sort", "stĺpec zoradenia", "sort column"},
    {"o.suppliers", "adresár aj s dodávateľmi", "include sellers in the directory"},
    {"o.texts", "nálezy v JSON aj s textom správy", "findings in the JSON with their message text"},
    {"o.theme", "farebná téma (predvolene podľa systému)", "colour theme (default: follow the system)"},
    {"o.toPdf", "zapíše jedno PDF na doklad do tohto priečinka (nič neprepíše)",
     "write one PDF per document into this folder (never overwriting)"},
    {"o.toSort", "cieľový priečinok kópií", "the target folder of the copies"},
    {"o.win1250", "CSV vo windows-1250 bez BOM", "CSV in windows-1250 without BOM"},
    {"o.zip", "zapíše texty do jedného súboru ZIP namiesto kopírovania", "write the texts into one ZIP file instead of copying"},
    {"p.anonymize", "Zapíše anonymizovanú kópiu prvého dokladu na zdieľanie: rovnaké XML, mená, adresy, identifikátory, účty, kontakty, poznámky a prílohy nahradené.",
     "Writes an anonymised copy of the first document to share: the same XML with names, addresses, identifiers, accounts, contacts, notes and attachments replaced."},
    {"p.check",
     "Prečíta súbory faktúr, priečinky a kontajnery ZIP a vypíše každý záznam s nálezmi a verdiktom zálohy; "
     "viac záznamov uzavrie súhrn.",
     "Reads invoice files, folders and ZIP containers and prints each entry with its findings and backup verdict; "
     "many entries end with a summary."},
    {"p.completion", "Vypíše doplňovanie príkazov pre bash alebo zsh.", "Prints shell completion for bash or zsh."},
    {"p.directory", "Vypíše adresár firiem; --json dáva jeho 25-stĺpcovú exportnú tabuľku.",
     "Prints the company directory; --json gives its 25-column export table."},
    {"p.export",
     "Exportuje filtrovaný a zoradený zoznam, alebo s --directory jeho adresár firiem, ako CSV (UTF-8 s BOM alebo "
     "windows-1250), XLSX alebo XML MK Soft.",
     "Exports the filtered and sorted list, or with --directory its company directory, as CSV (UTF-8 with BOM, or "
     "windows-1250), XLSX or MK Soft XML."},
    {"p.help", "Vypíše pomoc, k príkazu alebo celú.", "Prints help, on one command or on all."},
    {"p.list", "Vypíše filtrovaný a zoradený zoznam (na termináli so súčtami podľa meny, inak oddelený tabulátormi).",
     "Prints the filtered and sorted list (on a terminal with the totals per currency, else tab-separated)."},
    {"p.overview", "Vypíše prehľad skupín s počtami a súčtami.", "Prints the overview groups with their counts and totals."},
    {"p.pdf",
     "Nakreslí PDF prvého dokladu; --all spojí všetky doklady zoznamu do jedného súboru; --to zapíše jedno PDF na "
     "doklad do stromu priečinkov.",
     "Draws the PDF of the first document; --all joins every document of the list into one file; --to writes one PDF "
     "per document into a folder tree."},
    {"p.qr", "Zapíše kód PAY by square prvého dokladu ako SVG a vypíše jeho obsah.",
     "Writes the PAY by square code of the first document as SVG and prints its payload."},
    {"p.render",
     "Zapíše samostatnú stránku HTML prvého záznamu tak, ako ju ukazuje detail; návratový kód je ten, ktorý by dal check.",
     "Writes a self-contained HTML page of the first entry as the detail view shows it; the exit status is the one "
     "check would give."},
    {"p.serve",
     "Sprístupní aplikáciu prehliadaču na 127.0.0.1 a ako prvý riadok vypíše adresu na otvorenie (s prístupovým "
     "kľúčom); CESTY sa načítajú do každej novej stránky. Skončí po Ctrl-C.",
     "Serves the application to a browser on 127.0.0.1 and prints the address to open (with its access token) as "
     "the first line; PATHs are loaded into every new page. Ends on Ctrl-C."},
    {"p.sort",
     "Skopíruje zdrojové súbory zoznamu do stromu priečinkov podľa roka, mesiaca, firmy alebo druhu; nič neprepíše a "
     "rovnakú kópiu preskočí. S --zip zapíše texty do jedného súboru ZIP.",
     "Copies the source files of the list into a folder tree by year, month, company or kind; nothing is overwritten "
     "and an identical copy is skipped. With --zip, the texts go into one ZIP file."},
    {"p.verify", "Overí zálohy archívu (index.json s odtlačkami SHA-256) a vypíše výsledok každej.",
     "Verifies backup archives (index.json with SHA-256 digests) and prints each backup's verdict."},
    {"pouzitie", "Použitie", "Usage"},
    {"prikazy", "Príkazy:", "Commands:"},
    {"priklad", "Príklad:", "Example:"},
    {"prostredie", "LC_ALL, LC_MESSAGES, LANG: slovenčina pre sk alebo cs, inak angličtina; --lang má prednosť.",
     "LC_ALL, LC_MESSAGES, LANG: Slovak for sk or cs, else English; --lang wins."},
    {"s.bezDokladu", "bez dokladu (nečitateľné alebo nie faktúra): {n}", "without a document (unreadable or not an invoice): {n}"},
    {"s.chyby", "s chybami: {n}", "with errors: {n}"},
    {"s.formaty", "Formáty", "Formats"},
    {"s.nadpis", "Súhrn", "Summary"},
    {"s.varovania", "s upozorneniami: {n}", "with warnings: {n}"},
    {"s.zaznamy", "Záznamy: {n} · doklady: {d}", "Entries: {n} · documents: {d}"},
    {"sada.en16931", "EN 16931", "EN 16931"},
    {"sada.peppol", "Peppol BIS 3.0", "Peppol BIS 3.0"},
    {"synopsa", "PRÍKAZ [MOŽNOSTI] [CESTA...]", "COMMAND [OPTIONS] [PATH...]"},
    {"synopsaOkno", "[open] [CESTA...]   okno aplikácie s týmito súbormi", "[open] [PATH...]   the application window with these files opened"},
    {"uvod", "Kvadrel číta elektronické faktúry v XML, kontroluje ich, vypisuje, exportuje a kreslí. Nič neodosiela.",
     "Kvadrel reads electronic invoices stored as XML, checks, lists, exports and draws them. Nothing is sent anywhere."},
    {"viac", "Pomoc k príkazu: kvadrel PRÍKAZ --help", "Help on a command: kvadrel COMMAND --help"},
    {"w.anonymRozdiely", "kópia nedáva rovnaké nálezy ako originál: {k}",
     "the copy does not give the same findings as the original: {k}"},
});

// Returns a pointer to the row whose key equals kluc exactly, or nullptr when there is none. The
// pointer refers into a namespace-scope constant, so it stays valid for the rest of the program
// and needs no ownership handling by the caller.
const Riadok* najdi(std::string_view kluc) {
  // A function-local static is initialised on the first call only, and C++ makes that
  // initialisation thread-safe, so the O(n) check runs once per process and every later lookup
  // just reads the flag. The comparator here must match the one given to lower_bound below. If
  // they ordered keys differently, a table that passed this check could still be searched with the
  // wrong assumptions and miss keys that are present.
  static const bool zoradene = std::is_sorted(kTexty.begin(), kTexty.end(), [](const Riadok& a, const Riadok& b) { return a.kluc < b.kluc; });
  // Binary search on an unordered range can step past a key that is really there. So when the
  // check fails, correctness is kept by falling back to a full scan instead of returning a wrong
  // nullptr.
  if (!zoradene) {
    // The first row with an equal key wins. That choice would only matter if the same key were
    // written twice, and the binary search below also lands on the first of equal keys, so both
    // paths agree.
    for (const auto& r : kTexty)
      if (r.kluc == kluc) return &r;
    // Reached only when no row has the key; text turns this into its visible marker rather than
    // failing.
    return nullptr;
  }
  // lower_bound returns the first row whose key is not less than kluc. The lambda takes the row
  // first and the searched key second, the argument order lower_bound uses for a heterogeneous
  // comparison, so no temporary Riadok has to be built. For a present key such as "e.port" it
  // lands on that row. For an absent key it lands on whatever row would follow it, or on end()
  // when the key is greater than all of them.
  const auto it = std::lower_bound(kTexty.begin(), kTexty.end(), kluc, [](const Riadok& r, std::string_view k) { return r.kluc < k; });
  // Landing on a row does not prove a match: the iterator must be checked for end() before being
  // dereferenced, and its key compared for equality, so that a neighbour is never returned for a
  // missing key.
  return it != kTexty.end() && it->kluc == kluc ? &*it : nullptr;
}
}  // namespace

// Builds the message in three steps: find the row, copy the chosen language's text into a fresh
// std::string, then apply each parameter in list order. The copy is needed because the table's
// views point at read-only literals and substitution edits the string in place. Extra parameters
// whose placeholder does not occur are ignored without complaint, and a placeholder for which no
// parameter was given stays in the output as literal "{name}".
std::string text(Jazyk jazyk, std::string_view kluc, const ParametreTextu& param) {
  const auto* r = najdi(kluc);
  if (!r) return "??" + std::string(kluc) + "??";
  // Only Jazyk::en selects the English column; every other value of Jazyk falls through to Slovak.
  std::string s(jazyk == Jazyk::en ? r->en : r->sk);
  // Parameters are applied one after another to the already-edited string, so a later parameter
  // could match braces that an earlier value inserted. Example: "option {m} needs a value" with
  // {{"m", "--port"}} becomes "option --port needs a value".
  for (const auto& [meno, hodnota] : param) {
    // The marker is rebuilt for each parameter as "{" + name + "}". A name is therefore matched
    // only together with its braces, never as a bare word inside the sentence.
    const std::string znacka = "{" + std::string(meno) + "}";
    // find starts at position 0 and replace runs once, so only the first occurrence of each
    // placeholder is filled. A template that used the same "{s}" twice would keep the second one
    // literally. When the marker is absent, npos skips the replace and the string is left
    // untouched.
    if (const auto i = s.find(znacka); i != std::string::npos) s.replace(i, znacka.size(), hodnota);
  }
  // Returned by value; the caller owns the finished text, and nothing in it refers back to the
  // table or to param.
  return s;
}

}  // namespace kvadrel::cli
