// The JSON forms front ends print or serve: an entry with its payment code, a verified backup's
// summary, the totals per currency, overview groups and an exported table as records.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "collection/zbierka.h"
#include "export/bunka.h"
#include "intake/json.h"
#include "intake/nacitanie.h"
#include "intake/zaloha.h"
#include "present/jazyk.h"

namespace kvadrel::app {

using Json = nlohmann::ordered_json;

// What an entry's JSON carries beyond the model: each finding's message in a language, and whether
// attachments keep their Base64 content (most of the size of many invoices).
struct VolbyZaznamu {
  std::optional<Jazyk> texty;  // adds "text" to every finding and "chybaText" to an entry error
  bool dataPriloh = true;
};
// The entry's model fields and "platobnyKod" (the PAY by square payload, null without one).
Json zaznamJson(const Zaznam& z, const VolbyZaznamu& volby = {});
// The same, written value by value (into `JsonText` it never builds the tree).
void zapisZaznamJson(JsonCiel& c, const Zaznam& z, const VolbyZaznamu& volby = {});
Json suhrnJson(const SuhrnZalohy& s);
Json suctyJson(const Sucty& sucty);
Json skupinyJson(const std::vector<Skupina>& skupiny);
// One object per row after the header, keyed by the header's texts; empty cells as "", whole numbers as integers.
Json tabulkaJson(const Tabulka& t);

}  // namespace kvadrel::app
