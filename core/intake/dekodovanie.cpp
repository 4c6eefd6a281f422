/*
 * Turns file bytes into UTF-8 text in a fixed order: a byte-order mark wins, then the label found
 * in the first 200 bytes, then UTF-8 by default. Labels resolve through kKodovania to an ICU
 * converter name; x-user-defined and the row with an empty ICU name are decoded here by hand. The
 * encoding name returned is the label upper-cased, not the table's ICU name. dekodovanieBezZmeny
 * predicts whether dekoduj would hand back the input unchanged, so both must follow the same
 * rules.
 */
#include "intake/dekodovanie.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <array>
#include <string>

#include "reader/text.h"

namespace kvadrel {

namespace {

// Lookups compare whole labels exactly, so the table stores them lower-case and callers pass
// lower-cased labels.
struct Kodovanie {
  const char* icu;  // ICU converter; "" for the encodings decoded here by hand
  std::string_view oznacenia;  // the WHATWG labels, separated by spaces
};

// The WHATWG Encoding Standard's encodings with their labels, mapped onto ICU converters.
constexpr std::array kKodovania{
    Kodovanie{"UTF-8", "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    Kodovanie{"ibm-866", "866 cp866 csibm866 ibm866"},
    Kodovanie{"ISO-8859-2", "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    Kodovanie{"ISO-8859-3", "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    Kodovanie{"ISO-8859-4", "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    Kodovanie{"ISO-8859-5", "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 iso_8859-5:1988"},
    Kodovanie{"ISO-8859-6", "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
                            "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    Kodovanie{"ISO-8859-7", "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
                            "iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    Kodovanie{"ISO-8859-8", "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
                            "iso_8859-8 iso_8859-8:1988 visual csiso88598i iso-8859-8-i logical"},
    Kodovanie{"ISO-8859-10", "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    Kodovanie{"ISO-8859-13", "iso-8859-13 iso8859-13 iso885913"},
    Kodovanie{"ISO-8859-14", "iso-8859-14 iso8859-14 iso885914"},
    Kodovanie{"ISO-8859-15", "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    Kodovanie{"ISO-8859-16", "iso-8859-16"},
    Kodovanie{"KOI8-R", "cskoi8r koi koi8 koi8-r koi8_r"},
    Kodovanie{"KOI8-U", "koi8-ru koi8-u"},
    Kodovanie{"macintosh", "csmacintosh mac macintosh x-mac-roman"},
    Kodovanie{"windows-874", "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    Kodovanie{"windows-1250", "cp1250 windows-1250 x-cp1250"},
    Kodovanie{"windows-1251", "cp1251 windows-1251 x-cp1251"},
    Kodovanie{"windows-1252", "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
                              "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252"},
    Kodovanie{"windows-1253", "cp1253 windows-1253 x-cp1253"},
    Kodovanie{"windows-1254", "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 "
                              "l5 latin5 windows-1254 x-cp1254"},
    Kodovanie{"windows-1255", "cp1255 windows-1255 x-cp1255"},
    Kodovanie{"windows-1256", "cp1256 windows-1256 x-cp1256"},
    Kodovanie{"windows-1257", "cp1257 windows-1257 x-cp1257"},
    Kodovanie{"windows-1258", "cp1258 windows-1258 x-cp1258"},
    Kodovanie{"x-mac-cyrillic", "x-mac-cyrillic x-mac-ukrainian"},
    Kodovanie{"GBK", "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk"},
    Kodovanie{"gb18030", "gb18030"},
    Kodovanie{"Big5-HKSCS", "big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    Kodovanie{"EUC-JP", "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    Kodovanie{"ISO-2022-JP", "csiso2022jp iso-2022-jp"},
    Kodovanie{"windows-31j", "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis"},
    Kodovanie{"windows-949", "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
                             "ksc_5601 windows-949"},
    Kodovanie{"", "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr replacement"},
    Kodovanie{"UTF-16BE", "unicodefffe utf-16be"},
    Kodovanie{"UTF-16LE", "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
    Kodovanie{"x-user-defined", "x-user-defined"},
};

// Splits each row's labels on single spaces and returns the first row holding an exact match
// ("latin2" finds the ISO-8859-2 row); nullptr for an unknown label.
const Kodovanie* najdiKodovanie(std::string_view oznacenie) {
  for (const auto& k : kKodovania) {
    std::string_view o = k.oznacenia;
    while (!o.empty()) {
      const auto m = o.find(' ');
      if (o.substr(0, m) == oznacenie) return &k;
      // The last label of a row has no trailing space, so the row is finished.
      if (m == std::string_view::npos) break;
      o.remove_prefix(m + 1);
    }
  }
  return nullptr;
}

// The converter is opened only to check that ICU knows the name; if it does not, the bytes are
// treated as UTF-8 and repaired with opravUtf8.
std::string cezIcu(const char* konverter, std::string_view bajty) {
  UErrorCode e = U_ZERO_ERROR;
  UConverter* c = ucnv_open(konverter, &e);
  if (U_FAILURE(e)) return text::opravUtf8(bajty);
  ucnv_close(c);
  // The UnicodeString constructor that takes a codepage does the actual conversion.
  icu::UnicodeString u(bajty.data(), static_cast<int32_t>(bajty.size()), konverter);
  std::string r;
  u.toUTF8String(r);
  return r;
}

std::string uzivatelske(std::string_view bajty) {  // x-user-defined: 80..FF map to U+F780..U+F7FF
  std::string r;
  for (unsigned char b : bajty) {
    if (b < 0x80) {
      r.push_back(static_cast<char>(b));
    } else {
      // Every code point in U+F780..U+F7FF takes three UTF-8 bytes; byte 0x80 becomes EF 9E 80.
      const unsigned cp = 0xF780 + (b - 0x80);
      r.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return r;
}

// The characters a label may contain: ASCII letters, digits, '.', '_' and '-'.
bool pismenoOznacenia(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}
bool medzera(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// Looks for "encoding" at any offset and in any case, then optional white space, '=', white space,
// a quote, label characters and a closing quote of either kind. A partial match resumes at the
// next offset, so `encoding = 'Windows-1250'` yields "windows-1250", while `encoding=""` or a
// label cut off by the 200-byte limit is passed over.
std::string najdiOznacenieKodovania(std::string_view bajty) {
  const auto s = bajty.substr(0, 200);
  constexpr std::string_view slovo = "encoding";
  for (std::size_t z = 0; z + slovo.size() <= s.size(); ++z) {
    if (!text::rovnakeBezVelkosti(s.substr(z, slovo.size()), slovo)) continue;
    auto i = z + slovo.size();
    while (i < s.size() && medzera(s[i])) ++i;
    if (i >= s.size() || s[i] != '=') continue;
    ++i;
    while (i < s.size() && medzera(s[i])) ++i;
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) continue;
    ++i;
    const auto od = i;
    while (i < s.size() && pismenoOznacenia(s[i])) ++i;
    if (i == od || i >= s.size() || (s[i] != '"' && s[i] != '\'')) continue;
    return text::maleAscii(s.substr(od, i - od));
  }
  return {};
}

bool dekodovanieBezZmeny(std::string_view b) {
  // dekoduj strips any of these marks, so the text would be shorter than the bytes.
  if (b.starts_with("\xEF\xBB\xBF") || b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF")) return false;
  auto oznacenie = najdiOznacenieKodovania(b);
  if (!oznacenie.empty()) {
    const auto* k = najdiKodovanie(oznacenie);
    // A known label that maps to another encoding means the bytes would be converted.
    if (k && std::string_view(k->icu) != "UTF-8") return false;
    if (k && oznacenie != "utf-8") return false;  // the name would differ from "UTF-8"
  }
  // With no label, an unknown label or the label "utf-8", the answer rests on the bytes being
  // well-formed UTF-8.
  return text::jePlatneUtf8(b);
}

Dekodovane dekoduj(std::string_view b) {
  // The mark is dropped before decoding, and a mark overrides any label declared in the text.
  if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return {text::opravUtf8(b.substr(3)), "UTF-8"};
  if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE") return {cezIcu("UTF-16LE", b.substr(2)), "UTF-16LE"};
  if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF") return {cezIcu("UTF-16BE", b.substr(2)), "UTF-16BE"};
  std::string oznacenie = najdiOznacenieKodovania(b);
  // No label means UTF-8, returned under the name "UTF-8".
  if (oznacenie.empty()) oznacenie = "utf-8";
  // The table already maps "cp1250"; the rewrite only makes the returned name "WINDOWS-1250"
  // instead of "CP1250".
  if (oznacenie == "cp1250") oznacenie = "windows-1250";
  const auto* k = najdiKodovanie(oznacenie);
  // An unknown label is treated as UTF-8 and reported as "UTF-8".
  if (!k) return {text::opravUtf8(b), "UTF-8"};
  // "latin2" is reported as "LATIN2", "iso-8859-2" as "ISO-8859-2".
  const std::string nazov = text::velkeAscii(oznacenie);
  const std::string_view icu = k->icu;
  if (icu == "UTF-8") return {text::opravUtf8(b), nazov};
  // Empty input gives empty text; any other input of these encodings collapses to a single U+FFFD,
  // whatever its length.
  if (icu.empty()) return {b.empty() ? std::string() : std::string("\xEF\xBF\xBD"), nazov};  // replacement
  // Caught here, so this row's name is never passed to ICU.
  if (icu == "x-user-defined") return {uzivatelske(b), nazov};
  return {cezIcu(k->icu, b), nazov};
}

}  // namespace kvadrel
