// SPDX-License-Identifier: MIT
// The routines the fuzz harness calls, in export-table order.  The libFuzzer build links the
// library's code in, so that its coverage guides the fuzzer; the corpus replay loads the built
// library as a host does.
#ifndef TOLMAREX_TESTS_FUZZ_FUZZ_ROUTINES_H
#define TOLMAREX_TESTS_FUZZ_FUZZ_ROUTINES_H

#include "routines.h"

namespace tolmarex::fuzz {

host::Routine* const* routines();

}  // namespace tolmarex::fuzz

#endif
