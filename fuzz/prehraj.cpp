// Replays fuzz inputs (files or folders of them) through a fuzz target without libFuzzer, so that
// the seeds run as tests in every build.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::size_t pocet = 0;
  auto spusti = [&](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const auto d = s.str();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(d.data()), d.size());
    ++pocet;
  };
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path p = argv[i];
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file()) spusti(e.path());
    } else if (std::filesystem::exists(p)) {
      spusti(p);
    }
  }
  std::cout << pocet << " inputs replayed\n";
  return 0;
}
