// SPDX-License-Identifier: MIT
// How the routines leave the library.  On Windows the export definition file names them, at
// fixed ordinals; elsewhere everything is built hidden and only these get default visibility,
// with the linker version script as a second fence.
#ifndef TOLMAREX_INTERFACE_EXPORT_H
#define TOLMAREX_INTERFACE_EXPORT_H

#if defined(_WIN32)
#define TOLMAREX_EXPORT
#else
#define TOLMAREX_EXPORT __attribute__((visibility("default")))
#endif

#endif
