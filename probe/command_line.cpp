// SPDX-License-Identifier: MIT
#include "command_line.h"

#if defined(_WIN32)
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include "utf8.h"
#endif

namespace tolmarex::probe {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
#if defined(_WIN32)
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr && count == argc) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(host::utf8_of(wide[i]));
    LocalFree(wide);
    return arguments;
  }
  // The C runtime split the line otherwise: its own arguments, as they came.
  if (wide != nullptr) LocalFree(wide);
#endif
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace tolmarex::probe
