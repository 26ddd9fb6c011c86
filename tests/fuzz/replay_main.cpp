// SPDX-License-Identifier: MIT
// Replays fuzzer inputs through the harness without libFuzzer: every file named on the command
// line, one call each.  A failed check aborts with what the call was; an input that is no call
// fails the replay, and so does a routine that no input calls.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "routines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  int calls[tolmarex::host::kRoutineCount] = {};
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
    if (LLVMFuzzerTestOneInput(input.data(), input.size()) != 0) {
      std::fprintf(stderr, "%s names no routine: a committed input must be a call\n", argv[i]);
      return 1;
    }
    ++calls[input[0]];  // the first byte is the routine's index in the export table
  }
  for (int k = 0; k < tolmarex::host::kRoutineCount; ++k) {
    if (calls[k] == 0) {
      std::fprintf(stderr, "no input calls %s: commit one to the corpus\n",
                   tolmarex::host::kRoutineNames[k]);
      return 1;
    }
  }
  std::printf("replayed %d inputs: every check held\n", argc - 1);
  return 0;
}
