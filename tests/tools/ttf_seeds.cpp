// Writes the small fonts of the test fixture into the folder named on the
// command line: seeds for the font fuzz family that fit its input length,
// where the fonts of the system are cut off after their first tables.
#include <cstdio>
#include <string>

#include "support/ttf_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ttf_seeds FOLDER\n");
    return 2;
  }
  struct Seed {
    const char* name;
    uint16_t page;
    int components;
  };
  // Plain, a symbol font's codes, and a letter of several parts.
  const Seed seeds[] = {{"fixture.ttf", 0, 1}, {"fixture_symbol.ttf", 0xF000, 1}, {"fixture_parts.ttf", 0, 4}};
  for (const Seed& s : seeds) {
    const TtfFixture font = Ttf_Fixture(s.page, s.components);
    const std::string path = std::string(argv[1]) + "/" + s.name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(font.bytes.data(), 1, font.bytes.size(), f) != font.bytes.size() || std::fclose(f) != 0) {
      std::fprintf(stderr, "ttf_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
