// SPDX-License-Identifier: MIT
// The library under test, loaded once by its file name and called exactly as a simulation host
// calls it, through the host frame.
#ifndef TOLMAREX_TESTS_SUPPORT_LIBRARY_UNDER_TEST_H
#define TOLMAREX_TESTS_SUPPORT_LIBRARY_UNDER_TEST_H

#include <cstdint>

#include "host_frame.h"
#include "routines.h"

namespace tolmarex::test {

using host::Arguments;
using host::CallLayout;
using host::CallResult;
using host::HostFrame;
using host::kConstantBlock;
using host::kEnthalpy;
using host::kHeatCapacity;
using host::kMolarMass;
using host::kReaction;
using host::kRoutineCount;
using host::kRoutineNames;
using host::kViscosity;
using host::name_of;
using host::Routine;
using host::RoutineIndex;
using host::strict_layout;

// The routine of that name in the library under test; fails the test if the library or the
// routine is missing.
Routine* routine(const char* name);
Routine* routine(RoutineIndex index);

// One call in a frame of this program's main thread.
CallResult call(Routine* routine, const CallLayout& layout);

// The arguments of a property routine: temperature, NC and four fractions.
Arguments property_arguments(double t, int64_t nc, const double* x);

// What a one-value routine writes for these arguments in its strict layout; fails the test if the
// call writes outside its output block.
double one_value(RoutineIndex index, const Arguments& arguments);

}  // namespace tolmarex::test

#endif
