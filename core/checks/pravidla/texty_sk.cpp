// Slovak messages of the implemented rules. Families that differ only in a business term or a VAT
// category are worded once (see `slovenskyText`); every other fatal rule has its own sentence.
#include <map>
#include <string>

#include "checks/pravidla/spolocne.h"

namespace kvadrel::pravidla {

namespace {

// Returns the table of rules that have their own Slovak sentence, keyed by rule id. The
// std::less<> comparator is transparent, so find can also take a string_view or C string without
// building a temporary std::string key. An id listed here always wins over the family patterns in
// slovenskyText. That is why ids such as BR-O-11 to BR-O-14, BR-IC-11, BR-IC-12 and BR-B-01 are
// listed: the category split further down would give them no text or none at all.
const std::map<std::string, std::string, std::less<>>& vlastne() {
  // A function-local static is built once, on the first call, and C++ makes that initialization
  // thread-safe. If the same key appeared twice in this initializer list, std::map would keep only
  // the first entry and silently drop the later one. A new sentence with a repeated id therefore
  // would not replace the old one.
  static const std::map<std::string, std::string, std::less<>> m = {
      {"BR-01", "Faktúra musí mať identifikátor špecifikácie (BT-24)."},
      {"BR-02", "Faktúra musí mať číslo faktúry (BT-1)."},
      {"BR-03", "Faktúra musí mať dátum vyhotovenia (BT-2)."},
      {"BR-04", "Faktúra musí mať kód typu faktúry (BT-3)."},
      {"BR-05", "Faktúra musí mať kód meny faktúry (BT-5)."},
      {"BR-06", "Faktúra musí obsahovať názov predávajúceho (BT-27)."},
      {"BR-07", "Faktúra musí obsahovať názov kupujúceho (BT-44)."},
      {"BR-08", "Faktúra musí obsahovať poštovú adresu predávajúceho (BG-5)."},
      {"BR-09", "Poštová adresa predávajúceho (BG-5) musí obsahovať kód krajiny (BT-40)."},
      {"BR-10", "Faktúra musí obsahovať poštovú adresu kupujúceho (BG-8)."},
      {"BR-11", "Poštová adresa kupujúceho (BG-8) musí obsahovať kód krajiny (BT-55)."},
      {"BR-12", "Faktúra musí mať súčet čistých súm riadkov (BT-106)."},
      {"BR-13", "Faktúra musí mať celkovú sumu bez DPH (BT-109)."},
      {"BR-14", "Faktúra musí mať celkovú sumu s DPH (BT-112)."},
      {"BR-15", "Faktúra musí mať sumu na úhradu (BT-115)."},
      {"BR-16", "Faktúra musí mať aspoň jeden riadok (BG-25)."},
      {"BR-17", "Ak je príjemca platby (BG-10) iný ako predávajúci, musí byť uvedený jeho názov (BT-59)."},
      {"BR-18", "Daňový zástupca predávajúceho (BG-11) musí mať názov (BT-62)."},
      {"BR-19", "Daňový zástupca predávajúceho (BG-11) musí mať poštovú adresu (BG-12)."},
      {"BR-20", "Poštová adresa daňového zástupcu (BG-12) musí obsahovať kód krajiny (BT-69)."},
      {"BR-21", "Každý riadok faktúry (BG-25) musí mať identifikátor riadku (BT-126)."},
      {"BR-22", "Každý riadok faktúry (BG-25) musí mať fakturované množstvo (BT-129)."},
      {"BR-23", "Riadok faktúry (BG-25) musí mať kód mernej jednotky množstva (BT-130)."},
      {"BR-24", "Každý riadok faktúry (BG-25) musí mať čistú sumu riadku (BT-131)."},
      {"BR-25", "Každý riadok faktúry (BG-25) musí obsahovať názov položky (BT-153)."},
      {"BR-26", "Každý riadok faktúry (BG-25) musí obsahovať čistú cenu položky (BT-146)."},
      {"BR-27", "Čistá cena položky (BT-146) nesmie byť záporná."},
      {"BR-28", "Hrubá cena položky (BT-148) nesmie byť záporná."},
      {"BR-29", "Koniec fakturačného obdobia (BT-74) nesmie byť skôr ako jeho začiatok (BT-73)."},
      {"BR-30", "Koniec obdobia riadku (BT-135) nesmie byť skôr ako jeho začiatok (BT-134)."},
      {"BR-31", "Každá zľava na úrovni dokladu (BG-20) musí mať sumu (BT-92)."},
      {"BR-32", "Každá zľava na úrovni dokladu (BG-20) musí mať kód kategórie DPH (BT-95)."},
      {"BR-33", "Každá zľava na úrovni dokladu (BG-20) musí mať dôvod (BT-97) alebo kód dôvodu (BT-98)."},
      {"BR-36", "Každý príplatok na úrovni dokladu (BG-21) musí mať sumu (BT-99)."},
      {"BR-37", "Každý príplatok na úrovni dokladu (BG-21) musí mať kód kategórie DPH (BT-102)."},
      {"BR-38", "Každý príplatok na úrovni dokladu (BG-21) musí mať dôvod (BT-104) alebo kód dôvodu (BT-105)."},
      {"BR-41", "Každá zľava na riadku (BG-27) musí mať sumu (BT-136)."},
      {"BR-42", "Každá zľava na riadku (BG-27) musí mať dôvod (BT-139) alebo kód dôvodu (BT-140)."},
      {"BR-43", "Každý príplatok na riadku (BG-28) musí mať sumu (BT-141)."},
      {"BR-44", "Každý príplatok na riadku (BG-28) musí mať dôvod (BT-144) alebo kód dôvodu (BT-145)."},
      {"BR-45", "Každý rozpis DPH (BG-23) musí mať základ dane kategórie (BT-116)."},
      {"BR-46", "Každý rozpis DPH (BG-23) musí mať sumu dane kategórie (BT-117)."},
      {"BR-47", "Každý rozpis DPH (BG-23) musí mať kód kategórie DPH (BT-118)."},
      {"BR-48", "Každý rozpis DPH (BG-23) musí mať sadzbu DPH (BT-119), okrem plnení, ktoré nepodliehajú DPH."},
      {"BR-49", "Platobný pokyn (BG-16) musí mať kód spôsobu platby (BT-81)."},
      {"BR-50", "Pri úhrade prevodom (BG-17) musí byť uvedený identifikátor platobného účtu (BT-84)."},
      {"BR-52", "Každý podporný doklad (BG-24) musí mať odkaz na doklad (BT-122)."},
      {"BR-53", "Ak je uvedená mena zaúčtovania DPH (BT-6), musí byť uvedená celková DPH v tejto mene (BT-111)."},
      {"BR-54", "Každý atribút položky (BG-32) musí mať názov (BT-160) a hodnotu (BT-161)."},
      {"BR-55", "Každý odkaz na predchádzajúcu faktúru (BG-3) musí obsahovať jej číslo (BT-25)."},
      {"BR-56", "Daňový zástupca predávajúceho (BG-11) musí mať IČ DPH (BT-63)."},
      {"BR-57", "Každá adresa dodania (BG-15) musí obsahovať kód krajiny (BT-80)."},
      {"BR-61", "Pri úhrade prevodom musí byť uvedený identifikátor platobného účtu (BT-84)."},
      {"BR-62", "Elektronická adresa predávajúceho (BT-34) musí mať identifikátor schémy."},
      {"BR-63", "Elektronická adresa kupujúceho (BT-49) musí mať identifikátor schémy."},
      {"BR-64", "Štandardný identifikátor položky (BT-157) musí mať identifikátor schémy."},
      {"BR-65", "Klasifikačný kód položky (BT-158) musí mať identifikátor schémy."},
      {"BR-CO-03", "Dátum zdaniteľného plnenia (BT-7) a jeho kód (BT-8) sa navzájom vylučujú."},
      {"BR-CO-04", "Každý riadok faktúry (BG-25) musí mať kód kategórie DPH položky (BT-151)."},
      {"BR-CO-05", "Kód dôvodu zľavy (BT-98) a dôvod zľavy (BT-97) musia označovať ten istý druh zľavy."},
      {"BR-CO-06", "Kód dôvodu príplatku (BT-105) a dôvod príplatku (BT-104) musia označovať ten istý druh príplatku."},
      {"BR-CO-07", "Kód dôvodu zľavy na riadku (BT-140) a dôvod (BT-139) musia označovať ten istý druh zľavy."},
      {"BR-CO-08", "Kód dôvodu príplatku na riadku (BT-145) a dôvod (BT-144) musia označovať ten istý druh príplatku."},
      {"BR-CO-09", "IČ DPH (BT-31, BT-48, BT-63) musí začínať kódom krajiny podľa ISO 3166-1 alpha-2 (Grécko EL)."},
      {"BR-CO-10", "Súčet čistých súm riadkov (BT-106) sa nerovná súčtu čistých súm riadkov (BT-131)."},
      {"BR-CO-11", "Súčet zliav na úrovni dokladu (BT-107) sa nerovná súčtu jednotlivých zliav (BT-92)."},
      {"BR-CO-12", "Súčet príplatkov na úrovni dokladu (BT-108) sa nerovná súčtu jednotlivých príplatkov (BT-99)."},
      {"BR-CO-13", "Suma bez DPH (BT-109) sa nerovná súčtu riadkov (BT-131) mínus zľavy (BT-107) plus príplatky (BT-108)."},
      {"BR-CO-14", "Celková DPH (BT-110) sa nerovná súčtu DPH v rozpise (BT-117)."},
      {"BR-CO-15", "Suma s DPH (BT-112) sa nerovná sume bez DPH (BT-109) plus celkovej DPH (BT-110)."},
      {"BR-CO-16", "Suma na úhradu (BT-115) sa nerovná sume s DPH (BT-112) mínus zaplatená suma (BT-113) plus zaokrúhlenie (BT-114)."},
      {"BR-CO-17", "DPH kategórie (BT-117) sa nerovná základu (BT-116) krát sadzba (BT-119) / 100, zaokrúhlene na dve desatinné miesta."},
      {"BR-CO-18", "Faktúra musí mať aspoň jeden rozpis DPH (BG-23)."},
      {"BR-CO-19", "Ak je uvedené fakturačné obdobie (BG-14), musí mať začiatok (BT-73) alebo koniec (BT-74)."},
      {"BR-CO-20", "Ak je uvedené obdobie riadku (BG-26), musí mať začiatok (BT-134) alebo koniec (BT-135)."},
      {"BR-CO-21", "Každá zľava na úrovni dokladu (BG-20) musí mať dôvod (BT-97) alebo kód dôvodu (BT-98)."},
      {"BR-CO-22", "Každý príplatok na úrovni dokladu (BG-21) musí mať dôvod (BT-104) alebo kód dôvodu (BT-105)."},
      {"BR-CO-23", "Každá zľava na riadku (BG-27) musí mať dôvod (BT-139) alebo kód dôvodu (BT-140)."},
      {"BR-CO-24", "Každý príplatok na riadku (BG-28) musí mať dôvod (BT-144) alebo kód dôvodu (BT-145)."},
      {"BR-CO-26", "Predávajúci musí byť identifikovaný: identifikátor (BT-29), registračné číslo (BT-30) alebo IČ DPH (BT-31)."},
      {"BR-IC-11", "Pri dodaní v rámci EÚ musí byť uvedený skutočný dátum dodania (BT-72) alebo fakturačné obdobie (BG-14)."},
      {"BR-IC-12", "Pri dodaní v rámci EÚ musí byť uvedený kód krajiny dodania (BT-80)."},
      {"BR-O-11", "Faktúra s kategóriou „nepodlieha DPH“ v rozpise nesmie mať v rozpise DPH inú kategóriu."},
      {"BR-O-12", "Faktúra s kategóriou „nepodlieha DPH“ v rozpise nesmie mať na riadkoch inú kategóriu DPH."},
      {"BR-O-13", "Faktúra s kategóriou „nepodlieha DPH“ v rozpise nesmie mať pri zľavách inú kategóriu DPH."},
      {"BR-O-14", "Faktúra s kategóriou „nepodlieha DPH“ v rozpise nesmie mať pri príplatkoch inú kategóriu DPH."},
      {"BR-B-01", "Faktúra s kategóriou DPH „rozdelená platba“ musí byť domáca talianska faktúra."},
      {"BR-B-02", "Faktúra s kategóriou DPH „rozdelená platba“ nesmie obsahovať kategóriu „základná sadzba“."},
      {"PEPPOL-EN16931-R001", "Musí byť uvedený obchodný proces (BT-23)."},
      {"PEPPOL-EN16931-R002", "Na úrovni dokladu je dovolená najviac jedna poznámka (v UBL okrem dokladov medzi nemeckými firmami)."},
      {"PEPPOL-EN16931-R003", "Musí byť uvedená referencia kupujúceho (BT-10) alebo číslo objednávky (BT-13)."},
      {"PEPPOL-EN16931-R004", "Identifikátor špecifikácie musí byť „urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0“."},
      {"PEPPOL-EN16931-R005", "Mena zaúčtovania DPH sa musí líšiť od meny faktúry."},
      {"PEPPOL-EN16931-R006", "Na úrovni dokladu je dovolený najviac jeden odkaz na fakturovaný objekt."},
      {"PEPPOL-EN16931-R007", "Obchodný proces musí mať tvar „urn:fdc:peppol.eu:2017:poacc:billing:NN:1.0“."},
      {"PEPPOL-EN16931-R008", "Doklad nesmie obsahovať prázdne prvky."},
      {"PEPPOL-EN16931-R010", "Musí byť uvedená elektronická adresa kupujúceho (BT-49)."},
      {"PEPPOL-EN16931-R020", "Musí byť uvedená elektronická adresa predávajúceho (BT-34)."},
      {"PEPPOL-EN16931-R040", "Suma zľavy alebo príplatku sa musí rovnať základu krát percento / 100."},
      {"PEPPOL-EN16931-R041", "Pri percente zľavy alebo príplatku musí byť uvedený aj základ."},
      {"PEPPOL-EN16931-R042", "Pri základe zľavy alebo príplatku musí byť uvedené aj percento."},
      {"PEPPOL-EN16931-R043", "Indikátor príplatku (ChargeIndicator) musí byť „true“ alebo „false“."},
      {"PEPPOL-EN16931-R044", "Príplatok na úrovni ceny nie je dovolený; len zľava („false“)."},
      {"PEPPOL-EN16931-R046", "Čistá cena položky sa musí rovnať hrubej cene mínus zľava z ceny."},
      {"PEPPOL-EN16931-R051", "Všetky sumy musia byť v mene faktúry (BT-5), okrem celkovej DPH v mene zaúčtovania (BT-111)."},
      {"PEPPOL-EN16931-R053", "Musí byť uvedený práve jeden súčet DPH s rozpisom."},
      {"PEPPOL-EN16931-R054", "Súčet DPH bez rozpisu smie byť uvedený len raz, a to len pri mene zaúčtovania DPH."},
      {"PEPPOL-EN16931-R055", "Celková DPH a celková DPH v mene zaúčtovania musia mať rovnaké znamienko."},
      {"PEPPOL-EN16931-R061", "Pri inkase musí byť uvedený identifikátor mandátu."},
      {"PEPPOL-EN16931-R080", "Na úrovni dokladu je dovolený najviac jeden odkaz na projekt."},
      {"PEPPOL-EN16931-R100", "Riadok smie odkazovať najviac na jeden fakturovaný objekt."},
      {"PEPPOL-EN16931-R101", "Odkaz na doklad na riadku smie byť len odkazom na fakturovaný objekt (kód 130)."},
      {"PEPPOL-EN16931-R110", "Začiatok obdobia riadku musí byť v rámci fakturačného obdobia."},
      {"PEPPOL-EN16931-R111", "Koniec obdobia riadku musí byť v rámci fakturačného obdobia."},
      {"PEPPOL-EN16931-R120", "Čistá suma riadku sa musí rovnať množstvo × (cena / základné množstvo) + príplatky − zľavy riadku."},
      {"PEPPOL-EN16931-R121", "Základné množstvo ceny musí byť kladné číslo."},
      {"PEPPOL-EN16931-R130", "Merná jednotka základného množstva ceny musí byť rovnaká ako pri fakturovanom množstve."},
      {"PEPPOL-COMMON-R040", "GLN musí mať platný tvar podľa pravidiel GS1."},
      {"PEPPOL-COMMON-R041", "Nórske číslo organizácie musí mať správny tvar."},
      {"PEPPOL-COMMON-R042", "Dánske číslo organizácie (CVR) musí mať správny tvar."},
      {"PEPPOL-COMMON-R043", "Belgické číslo podniku musí mať správny tvar."},
      {"PEPPOL-COMMON-R049", "Švédske číslo organizácie musí mať správny tvar."},
      {"PEPPOL-COMMON-R050", "Austrálske obchodné číslo (ABN) musí mať správny tvar."},
      {"PEPPOL-EN16931-CL001", "Typ prílohy (MIME) musí byť z povolenej podmnožiny IANA."},
      {"PEPPOL-EN16931-CL002", "Kód dôvodu zľavy musí byť z podmnožiny UNCL 5189."},
      {"PEPPOL-EN16931-CL003", "Kód dôvodu príplatku musí byť z číselníka UNCL 7161."},
      {"PEPPOL-EN16931-CL006", "Kód fakturačného obdobia musí byť z číselníka UNCL 2005."},
      {"PEPPOL-EN16931-CL007", "Kód meny musí byť podľa ISO 4217."},
      {"PEPPOL-EN16931-CL008", "Schéma elektronickej adresy musí byť z číselníka EAS."},
      {"PEPPOL-EN16931-P0100", "Kód typu faktúry musí zodpovedať profilu."},
      {"PEPPOL-EN16931-P0101", "Kód typu dobropisu musí zodpovedať profilu."},
      {"PEPPOL-EN16931-P0104", "Pri kóde oslobodenia VATEX-EU-G musí byť kategória DPH G."},
      {"PEPPOL-EN16931-P0105", "Pri kóde oslobodenia VATEX-EU-O musí byť kategória DPH O."},
      {"PEPPOL-EN16931-P0106", "Pri kóde oslobodenia VATEX-EU-IC musí byť kategória DPH K."},
      {"PEPPOL-EN16931-P0107", "Pri kóde oslobodenia VATEX-EU-AE musí byť kategória DPH AE."},
      {"PEPPOL-EN16931-P0108", "Pri kóde oslobodenia VATEX-EU-D musí byť kategória DPH E."},
      {"PEPPOL-EN16931-P0109", "Pri kóde oslobodenia VATEX-EU-F musí byť kategória DPH E."},
      {"PEPPOL-EN16931-P0110", "Pri kóde oslobodenia VATEX-EU-I musí byť kategória DPH E."},
      {"PEPPOL-EN16931-P0111", "Pri kóde oslobodenia VATEX-EU-J musí byť kategória DPH E."},
      {"PEPPOL-EN16931-P0112", "Kód typu faktúry 326 alebo 384 je dovolený len medzi nemeckými firmami."},
      {"PEPPOL-EN16931-F001", "Dátum musí mať tvar RRRR-MM-DD (v CII RRRRMMDD s formátom 102)."},
      {"NO-R-001", "Nórske IČ DPH musí mať tvar NO + platné číslo organizácie (9 číslic) + MVA."},
      {"IT-R-001", "Daňové registračné číslo talianskeho predávajúceho (BT-32) musí mať 11 až 16 znakov A–Z, 0–9."},
      {"IT-R-002", "Taliansky predávajúci musí uviesť ulicu (BT-35)."},
      {"IT-R-003", "Taliansky predávajúci musí uviesť mesto (BT-37)."},
      {"IT-R-004", "Taliansky predávajúci musí uviesť PSČ (BT-38)."},
      {"SE-R-001", "Švédske IČ DPH musí mať 14 znakov."},
      {"SE-R-002", "Švédske IČ DPH musí mať za predponou 12 číslic."},
      {"SE-R-003", "Švédske číslo organizácie musí byť číselné."},
      {"SE-R-004", "Švédske číslo organizácie musí mať 10 znakov."},
      {"SE-R-005", "Švédsky predávajúci s daňovým registračným číslom musí uviesť „Godkänd för F-skatt“."},
      {"SE-R-006", "Švédsky predávajúci smie použiť len sadzby DPH 6, 12 alebo 25 %."},
      {"SE-R-013", "Kontrolná číslica švédskeho čísla organizácie nesedí (Luhn)."},
      {"DK-R-002", "Dánsky predávajúci musí uviesť registračné číslo (CVR)."},
      {"DK-R-004", "Iné dane ako DPH musí dánsky predávajúci uviesť s kódom ZZZ a dôvodom v predpísanom tvare."},
      {"DK-R-005", "Dánsky predávajúci smie použiť len spôsoby platby 1, 10, 31, 42, 48, 49, 50, 58, 59, 93 a 97."},
      {"DK-R-006", "Pri spôsobe platby 31 alebo 42 musí dánsky predávajúci uviesť účet a registračné číslo banky."},
      {"DK-R-007", "Pri spôsobe platby 49 musí dánsky predávajúci uviesť mandát a účet platiteľa (v CII identifikátor veriteľa)."},
      {"DK-R-008", "Pri platbe Giro (50) musí dánsky predávajúci uviesť platobnú referenciu (BT-83) s predponou 01#, 04# alebo 15# a číslo účtu Giro v predpísanom tvare."},
      {"DK-R-009", "Pri platbe Giro s predponou 04# alebo 15# musí platobná referencia (BT-83) obsahovať 16-miestny identifikátor."},
      {"DK-R-010", "Pri platbe FIK (93) musí dánsky predávajúci uviesť platobnú referenciu (BT-83) s predponou 71#, 73# alebo 75# a 8-miestne číslo veriteľa."},
      {"DK-R-011", "Pri platbe FIK s predponou 71# alebo 75# musí platobná referencia (BT-83) obsahovať 15- až 16-miestny identifikátor."},
      {"DK-R-013", "Dánsky predávajúci musí pri identifikátore strany uviesť schému."},
      {"DK-R-014", "Dánsky predávajúci musí pri registračnom čísle uviesť schému 0184 (CVR)."},
      {"DK-R-016", "Dobropis dánskeho predávajúceho nesmie mať zápornú sumu na úhradu."},
      {"GR-R-001-1", "Číslo faktúry gréckeho predávajúceho musí mať 6 častí oddelených znakom „|“."},
      {"GR-R-001-2", "Prvá časť čísla faktúry gréckeho predávajúceho musí byť platné daňové číslo (TIN) predávajúceho alebo jeho daňového zástupcu."},
      {"GR-R-001-3", "Druhá časť čísla faktúry gréckeho predávajúceho musí byť dátum zhodný s dátumom vyhotovenia."},
      {"GR-R-001-4", "Tretia časť čísla faktúry gréckeho predávajúceho musí byť nezáporné celé číslo."},
      {"GR-R-001-5", "Štvrtá časť čísla faktúry gréckeho predávajúceho musí byť platný grécky typ dokladu."},
      {"GR-R-001-6", "Piata časť čísla faktúry gréckeho predávajúceho nesmie byť prázdna."},
      {"GR-R-001-7", "Šiesta časť čísla faktúry gréckeho predávajúceho nesmie byť prázdna."},
      {"GR-R-002", "Grécky predávajúci musí uviesť svoj úplný názov."},
      {"GR-R-003", "IČ DPH gréckeho predávajúceho musí začínať „EL“ a obsahovať platné daňové číslo (TIN)."},
      {"GR-R-004-1", "Faktúra gréckeho predávajúceho musí obsahovať práve jedno číslo MARK."},
      {"GR-R-004-2", "Číslo MARK gréckeho predávajúceho musí byť kladné celé číslo."},
      {"GR-R-005", "Grécky predávajúci musí uviesť úplný názov kupujúceho."},
      {"GR-R-006", "Grécky predávajúci musí uviesť IČ DPH gréckeho kupujúceho (EL a platné TIN)."},
      {"GR-R-008-2", "Faktúra gréckeho predávajúceho smie obsahovať najviac jednu adresu faktúry (##INVOICE|URL##)."},
      {"GR-R-008-3", "Odkaz na adresu faktúry gréckeho predávajúceho musí obsahovať URI."},
      {"GR-R-009", "Elektronická adresa gréckeho predávajúceho musí byť platné TIN v schéme 9933."},
      {"GR-R-010", "Elektronická adresa gréckeho kupujúceho musí byť platné TIN v schéme 9933."},
      {"IS-R-002", "Islandský predávajúci musí uviesť registračné číslo (kennitala) so schémou 0196."},
      {"IS-R-003", "Islandský predávajúci musí uviesť ulicu a PSČ."},
      {"IS-R-004", "Ak sú predávajúci aj kupujúci z Islandu, musí byť uvedené registračné číslo kupujúceho (kennitala) so schémou 0196."},
      {"IS-R-005", "Ak sú predávajúci aj kupujúci z Islandu, musí byť uvedená ulica a PSČ kupujúceho."},
      {"IS-R-006", "Pri spôsobe platby 9 musí islandský predávajúci uviesť 12-miestne číslo účtu."},
      {"IS-R-007", "Pri spôsobe platby 42 musí islandský predávajúci uviesť 12-miestne číslo účtu."},
      {"IS-R-008", "Konečná splatnosť (EINDAGI) islandského predávajúceho musí mať tvar RRRR-MM-DD."},
      {"IS-R-009", "Faktúra islandského predávajúceho s konečnou splatnosťou (EINDAGI) musí mať dátum splatnosti."},
      {"IS-R-010", "Konečná splatnosť (EINDAGI) nesmie byť skôr ako dátum splatnosti."},
      {"NL-R-001", "Dobropis holandského predávajúceho musí odkazovať na faktúru."},
      {"NL-R-002", "Adresa holandského predávajúceho musí obsahovať ulicu, mesto a PSČ."},
      {"NL-R-003", "Registračné číslo holandského predávajúceho musí byť číslo KVK alebo OIN (schéma 0106 alebo 0190)."},
      {"NL-R-004", "Adresa holandského kupujúceho musí obsahovať ulicu, mesto a PSČ."},
      {"NL-R-005", "Registračné číslo holandského kupujúceho musí byť číslo KVK alebo OIN (schéma 0106 alebo 0190)."},
      {"NL-R-006", "Adresa holandského daňového zástupcu musí obsahovať ulicu, mesto a PSČ."},
      {"NL-R-007", "Holandský predávajúci musí uviesť platobný pokyn, ak platí kupujúci."},
      {"NL-R-008", "Medzi holandskými firmami smú byť len spôsoby platby 30, 48, 49, 57, 58 alebo 59."},
      {"NL-R-009", "Ak je uvedený odkaz na riadok objednávky, musí byť uvedený aj odkaz na objednávku."},
      {"DE-R-001", "Faktúra musí obsahovať platobný pokyn (BG-16)."},
      {"DE-R-002", "Musí byť uvedený kontakt predávajúceho (BG-6)."},
      {"DE-R-003", "Musí byť uvedené mesto predávajúceho (BT-37)."},
      {"DE-R-004", "Musí byť uvedené PSČ predávajúceho (BT-38)."},
      {"DE-R-005", "Musí byť uvedená kontaktná osoba predávajúceho (BT-41)."},
      {"DE-R-006", "Musí byť uvedený telefón predávajúceho (BT-42)."},
      {"DE-R-007", "Musí byť uvedený e-mail predávajúceho (BT-43)."},
      {"DE-R-008", "Musí byť uvedené mesto kupujúceho (BT-52)."},
      {"DE-R-009", "Musí byť uvedené PSČ kupujúceho (BT-53)."},
      {"DE-R-010", "Adresa dodania musí obsahovať mesto (BT-77)."},
      {"DE-R-011", "Adresa dodania musí obsahovať PSČ (BT-78)."},
      {"DE-R-014", "Rozpis DPH musí obsahovať sadzbu DPH (BT-119)."},
      {"DE-R-015", "Musí byť uvedený odkaz kupujúceho (BT-10)."},
      {"DE-R-016", "Pri kategóriách DPH S, Z, E, AE, K, G, L alebo M musí byť uvedené IČ DPH alebo daňové číslo predávajúceho, prípadne daňový zástupca."},
      {"DE-R-018", "Údaje o skonte v platobných podmienkach (BT-20) nemajú predpísaný tvar #SKONTO#TAGE=…#PROZENT=…#."},
      {"DE-R-022", "Prílohy faktúry musia mať rôzne názvy súborov."},
      {"DE-R-023-1", "Pri úhrade prevodom (30, 58) musí byť uvedený účet príjemcu (BG-17)."},
      {"DE-R-023-2", "Pri úhrade prevodom (30, 58) nesmú byť uvedené údaje karty ani inkasa."},
      {"DE-R-024-1", "Pri platbe kartou (48, 54, 55) musia byť uvedené údaje karty (BG-18)."},
      {"DE-R-024-2", "Pri platbe kartou (48, 54, 55) nesmú byť uvedené údaje prevodu ani inkasa."},
      {"DE-R-025-1", "Pri inkase (59) musia byť uvedené údaje inkasa (BG-19)."},
      {"DE-R-025-2", "Pri inkase (59) nesmú byť uvedené údaje prevodu ani karty."},
      {"DE-R-030", "Pri inkase musí byť uvedený identifikátor veriteľa (BT-90)."},
      {"DE-R-031", "Pri inkase musí byť uvedený účet platiteľa (BT-91)."},
      {"UBL-CR-666", "Podporný doklad nesmie zároveň odkazovať na fakturovaný objekt a obsahovať prílohu."},
      {"UBL-CR-673", "Podporný doklad nesmie zároveň odkazovať na fakturovaný objekt a obsahovať popis dokladu."},
      {"UBL-SR-07", "Odkaz na predchádzajúcu faktúru musí obsahovať jej číslo."},
      {"UBL-SR-43", "Identifikátor schémy smie mať len odkaz na fakturovaný objekt (kód typu 130 alebo 50)."},
      {"UBL-SR-48", "Každý riadok faktúry musí mať práve jednu kategóriu DPH položky."},
      {"UBL-SR-51", "Adresa smie mať najviac jeden tretí riadok."},
      {"UBL-SR-53", "Pri daňovej schéme strany musí byť uvedené IČ DPH (CompanyID)."},
      {"UBL-SR-19", "Názov príjemcu platby smie byť uvedený najviac raz a len ak je príjemca iný ako predávajúci."},
      {"UBL-SR-20", "Identifikátor príjemcu platby smie byť uvedený najviac raz a len ak je príjemca iný ako predávajúci."},
      {"UBL-SR-21", "Registračné číslo príjemcu platby smie byť uvedené najviac raz a len ak je príjemca iný ako predávajúci."},
      {"UBL-SR-42", "Predávajúci smie mať najviac dve daňové schémy."},
      {"UBL-SR-44", "Faktúra smie mať len jeden platobný identifikátor (môže sa opakovať)."},
      {"UBL-SR-47", "Ak je uvedených viac kódov spôsobu platby, musia byť rovnaké."},
      {"UBL-DT-01", "Sumy smú mať najviac dve desatinné miesta."},
      {"UBL-DT-06", "Binárny objekt musí mať atribút mimeCode."},
      {"UBL-DT-07", "Binárny objekt musí mať atribút filename."},
      {"CII-SR-009", "Kontext dokladu musí mať práve jeden parameter špecifikácie (GuidelineSpecifiedDocumentContextParameter)."},
      {"CII-SR-010", "Parameter špecifikácie musí mať práve jeden identifikátor (BT-24)."},
      {"CII-SR-014", "Doklad musí mať práve jeden kód typu faktúry (BT-3)."},
      {"CII-SR-046", "Identifikátor položky podľa schémy (GlobalID) musí mať identifikátor schémy."},
      {"CII-SR-461", "Dátum zdaniteľného plnenia (BT-7) smie byť uvedený najviac raz."},
      {"CII-SR-462", "Kód dátumu zdaniteľného plnenia (BT-8) musí mať všade rovnakú hodnotu."},
      {"CII-SR-463", "Každá zľava a príplatok musí mať indikátor (ChargeIndicator)."},
      {"CII-SR-467", "Všetky platobné pokyny musia mať rovnaký kód spôsobu platby (BT-81)."},
      {"CII-SR-468", "Všetky platobné pokyny musia mať rovnaký text spôsobu platby (BT-82)."},
      {"CII-SR-470", "Pri úhrade prevodom (kód 30 alebo 58) musí byť uvedený IBAN alebo iný identifikátor účtu (BT-84)."},
      {"CII-SR-471", "Zľava alebo príplatok smie mať najviac jednu sadzbu (RateApplicablePercent)."},
      {"CII-SR-472", "Zľava alebo príplatok smie mať najviac jednu daň (CategoryTradeTax)."},
      {"CII-DT-037", "Kód typu dane musí byť „VAT“."},
      {"CII-DT-097", "Dátum s formátom 102 musí mať tvar RRRRMMDD."},
  };
  // Returns a reference to the static map, which lives until program exit. Callers can keep the
  // reference or iterators into it without copying the table.
  return m;
}

// Maps a rule-id prefix (the id with its last "-NN" cut off) to the Slovak name of the VAT
// category it covers. The comparisons are exact, so "BR-CO", "BR-CL" or "BR-B" give nullptr.
// slovenskyText then returns an empty string for such ids unless they were already handled
// earlier.
const char* nazovKategorie(std::string_view predpona) {
  if (predpona == "BR-AE") return "prenesenie daňovej povinnosti";
  if (predpona == "BR-E") return "oslobodené od dane";
  if (predpona == "BR-G") return "vývoz mimo EÚ";
  if (predpona == "BR-IC") return "dodanie v rámci EÚ";
  if (predpona == "BR-AF") return "Kanárske ostrovy (IGIC)";
  if (predpona == "BR-AG") return "Ceuta a Melilla (IPSI)";
  if (predpona == "BR-O") return "nepodlieha DPH";
  if (predpona == "BR-S") return "základná sadzba";
  if (predpona == "BR-Z") return "nulová sadzba";
  return nullptr;
}

// Gives the Slovak name of the code list that a BR-CL rule checks, or nullptr for ids not in the
// table. For example, BR-CL-02, BR-CL-09 and BR-CL-12 have no entry, so they get no Slovak text.
// Several ids share one name, for example BR-CL-03 to BR-CL-05 all read "mena (ISO 4217)".
const char* nazovCiselnika(std::string_view id) {
  // The keys are string_views over string literals, and the values are literal pointers. Both
  // point at static storage, so the views and the returned const char* never dangle.
  static const std::map<std::string_view, const char*> m = {
      {"BR-CL-01", "typ dokladu (UNTDID 1001)"}, {"BR-CL-03", "mena (ISO 4217)"}, {"BR-CL-04", "mena (ISO 4217)"},
      {"BR-CL-05", "mena (ISO 4217)"}, {"BR-CL-06", "kód dátumu zdaniteľného plnenia (UNTDID 2005)"},
      {"BR-CL-07", "identifikátor schémy objektu (UNTDID 1153)"}, {"BR-CL-08", "predmet poznámky (UNTDID 4451)"},
      {"BR-CL-10", "schéma identifikátora (ISO 6523 ICD)"}, {"BR-CL-11", "schéma identifikátora (ISO 6523 ICD)"},
      {"BR-CL-13", "klasifikácia položky (UNTDID 7143)"}, {"BR-CL-14", "krajina (ISO 3166-1)"},
      {"BR-CL-15", "krajina pôvodu (ISO 3166-1)"}, {"BR-CL-16", "spôsob platby (UNTDID 4461)"},
      {"BR-CL-17", "kategória DPH (UNTDID 5305)"}, {"BR-CL-18", "kategória DPH (UNTDID 5305)"},
      {"BR-CL-19", "dôvod zľavy (UNTDID 5189)"}, {"BR-CL-20", "dôvod príplatku (UNTDID 7161)"},
      {"BR-CL-21", "schéma identifikátora položky (ISO 6523 ICD)"}, {"BR-CL-22", "dôvod oslobodenia (VATEX)"},
      {"BR-CL-23", "merná jednotka (UN/ECE Rec. 20 a 21)"}, {"BR-CL-24", "typ prílohy (MIME)"},
      {"BR-CL-25", "schéma elektronickej adresy (EAS)"}, {"BR-CL-26", "schéma identifikátora miesta (ISO 6523 ICD)"},
  };
  // Lookup by string_view; the caller's std::string converts implicitly, and no copy of it is
  // stored.
  const auto it = m.find(id);
  // nullptr signals "unknown list". slovenskyText then skips the BR-CL sentence and continues with
  // its later checks.
  return it == m.end() ? nullptr : it->second;
}

// The business terms named in an English message, "(BT-92)" and the like, joined.
std::string terminy(const std::string& en) {
  // Scans the English message for every "(B" and keeps the parenthesised text only when it is
  // exactly one BT- or BG- term. For example, "Amount (BT-92) of allowance (BG-20)" yields "BT-92,
  // BG-20". Text like "(BT-31, BT-48)" or "(BT-7a)" is rejected because it holds more than a
  // prefix and digits. Repeated terms are kept, so two "(BT-92)" give "BT-92, BT-92". If nothing
  // matches, the result is empty.
  std::string r;
  // The next search starts at i + 1 rather than after the closing parenthesis. A "(B" that appears
  // inside an accepted or rejected group is therefore still examined.
  for (auto i = en.find("(B"); i != std::string::npos; i = en.find("(B", i + 1)) {
    // Without a closing parenthesis after position i, no later "(B" can have one either, so the
    // scan stops.
    const auto e = en.find(')', i);
    if (e == std::string::npos) break;
    // Takes the text strictly between the parentheses, for example "BT-92" from "(BT-92)".
    const auto t = en.substr(i + 1, e - i - 1);
    // The size > 3 test requires at least one digit after the prefix. Without it, "BT-" would
    // pass, because find_first_not_of from position 3 on a three-character string returns npos.
    if ((t.starts_with("BT-") || t.starts_with("BG-")) && t.size() > 3 &&
        t.find_first_not_of("0123456789", 3) == std::string::npos)
      r += (r.empty() ? "" : ", ") + t;
  }
  // Returns the joined term list, which is empty when the message names no single business term.
  return r;
}

}  // namespace

// Returns the Slovak wording for a rule id, using its English message en where a family sentence
// needs it. The order of checks is: explicit table first, then BR-DEC-, BR-CL-, UBL-SR-, CII-, and
// finally the VAT-category families split at the last dash. An empty std::string is returned
// whenever no wording applies.
std::string slovenskyText(const std::string& id, const std::string& en) {
  // The explicit entries are checked before every pattern. UBL-SR-07, for example, gets its own
  // sentence rather than the generic "at most once" one built below.
  if (const auto it = vlastne().find(id); it != vlastne().end()) return it->second;
  // Decimal-place rules take their term list from the English text. For example, an en containing
  // "(BT-92)" gives "Hodnota (BT-92) smie mať najviac dve desatinné miesta."
  if (id.starts_with("BR-DEC-")) return "Hodnota (" + terminy(en) + ") smie mať najviac dve desatinné miesta.";
  // Only BR-CL ids known to nazovCiselnika return here. Unknown ones fall through the next checks
  // to the dash split, where the prefix "BR-CL" is no category, and end with an empty string.
  if (id.starts_with("BR-CL-"))
    if (const char* c = nazovCiselnika(id)) return std::string("Kód nie je v číselníku: ") + c + ".";
  // UBL-SR ids not in the table all get the same sentence, with the English message quoted
  // unchanged inside the parentheses.
  if (id.starts_with("UBL-SR-")) return "Údaj sa smie vyskytnúť najviac raz (" + en + ").";
  // Every CII id not in the table ends inside this block. It either matches one of the English
  // phrasings or returns empty, and never reaches the VAT-category logic below.
  if (id.starts_with("CII-")) {
    // The CII binding's elements and attributes not to be used, and those allowed at most once.
    if (en.find("maximum once") != std::string::npos || en.find("at most once") != std::string::npos)
      return "Údaj sa smie vyskytnúť najviac raz (" + en + ").";
    // Looks for either English ending and uses the text before it as the element name. For
    // example, "Foo should not be present" becomes "Údaj „Foo“ sa v CII faktúre nesmie použiť."
    // The k > 0 check refuses a match at the very start, which would quote an empty name. Because
    // "at most once" is tested first, a message containing both phrasings gets the "najviac raz"
    // sentence.
    for (const char* koniec : {" should not be present", " shall not be used"})
      if (const auto k = en.find(koniec); k != std::string::npos && k > 0)
        return "Údaj „" + en.substr(0, k) + "“ sa v CII faktúre nesmie použiť.";
    // CII messages in any other wording have no Slovak template.
    return {};
  }
  // Splits at the last dash, so multi-part prefixes stay whole. For example, "BR-AE-05" gives
  // prefix "BR-AE" and number "05". An id without any dash cannot belong to a family.
  const auto pomlcka = id.rfind('-');
  if (pomlcka == std::string::npos) return {};
  const auto predpona = id.substr(0, pomlcka);
  const auto cislo = id.substr(pomlcka + 1);
  // Only the nine prefixes known to nazovKategorie continue. Anything else, such as "BR-CO-25",
  // returns empty here.
  const char* k = nazovKategorie(predpona);
  if (!k) return {};
  // Wraps the category name in Slovak quotation marks, for example „nulová sadzba“.
  const std::string kat = std::string("„") + k + "“";
  // The categories fall into three groups that choose the wording below. "nepodlieha DPH" (o)
  // forbids VAT data. The zero-rated group (nulova) requires rate and tax 0. The rate-based group
  // (podlaSadzby) computes tax from the rate. BR-O belongs to neither of the last two groups, so
  // it takes their "else" wording.
  const bool o = predpona == "BR-O";
  const bool nulova = predpona == "BR-AE" || predpona == "BR-E" || predpona == "BR-G" || predpona == "BR-IC" || predpona == "BR-Z";
  const bool podlaSadzby = predpona == "BR-S" || predpona == "BR-AF" || predpona == "BR-AG";
  // Chooses where the rule applies. 02 and 05 mean the line, 03 and 06 an allowance, and every
  // other number a charge. The value is only used for numbers 02 to 07, so 04 and 07 read "pri
  // príplatku".
  const char* kde = cislo == "02" || cislo == "05" ? "na riadku" : cislo == "03" || cislo == "06" ? "pri zľave" : "pri príplatku";
  // Rule 01 reads the same for every category: the category used on a line, allowance or charge
  // must appear in the VAT breakdown.
  if (cislo == "01") return "Faktúra s kategóriou DPH " + kat + " na riadku, zľave alebo príplatku musí mať túto kategóriu v rozpise DPH (BG-23).";
  // Rules 02 to 04 concern VAT identifiers. "nepodlieha DPH" forbids them, and every other
  // category requires the seller's or tax representative's. AE and IC also ask for the buyer's
  // identifier. For example, BR-IC-03 ends "…pri zľave musí obsahovať IČ DPH predávajúceho (BT-31)
  // alebo daňového zástupcu (BT-63) a IČ DPH kupujúceho (BT-48)."
  if (cislo == "02" || cislo == "03" || cislo == "04") {
    if (o) return std::string("Faktúra s kategóriou DPH ") + kat + " " + kde + " nesmie obsahovať IČ DPH predávajúceho, daňového zástupcu ani kupujúceho.";
    std::string r = std::string("Faktúra s kategóriou DPH ") + kat + " " + kde + " musí obsahovať IČ DPH predávajúceho (BT-31) alebo daňového zástupcu (BT-63)";
    if (predpona == "BR-AE") r += " a IČ DPH (BT-48) alebo registračné číslo (BT-47) kupujúceho";
    if (predpona == "BR-IC") r += " a IČ DPH kupujúceho (BT-48)";
    return r + ".";
  }
  // Rules 05 to 07 concern the rate. O gives "must not be stated", the zero-rated group "must be
  // 0", and S "greater than 0". AF and AG are the only cases left for "not negative". For example,
  // BR-AF-06 gives "Sadzba DPH pri zľave s kategóriou „Kanárske ostrovy (IGIC)“ nesmie byť
  // záporná."
  if (cislo == "05" || cislo == "06" || cislo == "07") {
    const std::string zac = std::string("Sadzba DPH ") + kde + " s kategóriou " + kat;
    if (o) return zac + " nesmie byť uvedená.";
    if (nulova) return zac + " musí byť 0.";
    if (predpona == "BR-S") return zac + " musí byť väčšia ako 0.";
    return zac + " nesmie byť záporná.";
  }
  // Rule 08 is the taxable-amount check. Rate-based categories add "a sadzby" because their base
  // is summed per category and rate.
  if (cislo == "08") return "Základ dane (BT-116) v rozpise DPH s kategóriou " + kat + " sa nerovná súčtu riadkov mínus zľavy plus príplatky tejto kategórie" + (podlaSadzby ? " a sadzby." : ".");
  // Rule 09 is the tax-amount check. Rate-based categories compare the tax to base times rate. All
  // others, BR-O included, require the tax to be 0.
  if (cislo == "09") return podlaSadzby ? "DPH (BT-117) v rozpise s kategóriou " + kat + " sa nerovná základu krát sadzba."
                                        : "DPH (BT-117) v rozpise s kategóriou " + kat + " musí byť 0.";
  // Rule 10 is the exemption reason. Rate-based categories and Z forbid one, while AE, E, G, IC
  // and O require a reason or its code.
  if (cislo == "10") return podlaSadzby || predpona == "BR-Z" ? "Rozpis DPH s kategóriou " + kat + " nesmie mať dôvod oslobodenia (BT-120, BT-121)."
                                                             : "Rozpis DPH s kategóriou " + kat + " musí mať dôvod oslobodenia (BT-120) alebo jeho kód (BT-121).";
  // Numbers outside 01 to 10 for a known category, for example BR-S-11, have no family sentence
  // and return empty.
  return {};
}

}  // namespace kvadrel::pravidla
