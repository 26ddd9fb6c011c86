// SPDX-License-Identifier: MIT
// The program's arguments as UTF-8 on every system, as the rest of the probe and host/ take paths.
#ifndef TOLMAREX_PROBE_COMMAND_LINE_H
#define TOLMAREX_PROBE_COMMAND_LINE_H

#include <string>
#include <vector>

namespace tolmarex::probe {

// argv[0] .. argv[argc - 1].  Windows hands main() its arguments in the ANSI code page, which
// cannot spell every path, so there they are read again from the wide command line.
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace tolmarex::probe

#endif
