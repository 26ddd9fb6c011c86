// SPDX-License-Identifier: MIT
// The targets the host frame is made for, and what it must know of each: the machine number in
// the header of the libraries that this system loads.  Any other target is refused here, at
// compile time; cmake/TolmarexTargets.cmake is the build's table of the same targets.
#ifndef TOLMAREX_HOST_MACHINE_H
#define TOLMAREX_HOST_MACHINE_H

namespace tolmarex::host {

#if defined(_WIN32) && (defined(__x86_64__) || defined(_M_X64))
inline constexpr unsigned kLibraryMachine = 0x8664;  // IMAGE_FILE_MACHINE_AMD64
inline constexpr const char* kMachineName = "x64";
#elif defined(__linux__) && defined(__x86_64__)
inline constexpr unsigned kLibraryMachine = 62;  // EM_X86_64
inline constexpr const char* kMachineName = "x86-64";
#elif defined(__linux__) && defined(__aarch64__)
inline constexpr unsigned kLibraryMachine = 183;  // EM_AARCH64
inline constexpr const char* kMachineName = "aarch64";
#else
#error "host/machine.h knows Windows x64, Linux x86-64 and Linux aarch64; add this target"
#endif

}  // namespace tolmarex::host

#endif
