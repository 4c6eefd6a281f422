// CRC-32 of ZIP and PNG (reflected polynomial 0xEDB88320), table built once.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvadrel {

std::uint32_t crc32(std::string_view bajty, std::uint32_t predosly = 0);

}  // namespace kvadrel
