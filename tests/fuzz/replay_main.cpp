// SPDX-License-Identifier: MIT
// Replays fuzzer inputs through the harness without libFuzzer: every file named on the command
// line, one call each.  A failed check aborts with what the call was.
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::FILE* file = std::fopen(argv[i], "rb");
    if (file == nullptr) {
      std::fprintf(stderr, "cannot open %s\n", argv[i]);
      return 2;
    }
    std::vector<std::uint8_t> input;
    int c;
    while ((c = std::fgetc(file)) != EOF) input.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("replayed %d inputs: every check held\n", argc - 1);
  return 0;
}
