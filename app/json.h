// The JSON forms front ends print or serve: an entry with its payment code, a verified backup's
// summary, the totals per currency, overview groups and an exported table as records.
#pragma once

#include <nlohmann/json.hpp>

#include "collection/zbierka.h"
#include "export/bunka.h"
#include "intake/nacitanie.h"
#include "intake/zaloha.h"

namespace kvadrel::app {

using Json = nlohmann::ordered_json;

// The entry's model fields and "platobnyKod" (the PAY by square payload, null without one).
Json zaznamJson(const Zaznam& z);
Json suhrnJson(const SuhrnZalohy& s);
Json suctyJson(const Sucty& sucty);
Json skupinyJson(const std::vector<Skupina>& skupiny);
// One object per row after the header, keyed by the header's texts; empty cells as "", whole numbers as integers.
Json tabulkaJson(const Tabulka& t);

}  // namespace kvadrel::app
