/* SPDX-License-Identifier: MIT */
/* Stands in for MATLAB on Windows: loads the MEX gateway from a folder whose name lies outside
 * every ANSI code page and calls it, finding the library three ways in turn:
 *   1. tolmarex.dll beside the MEX file;
 *   2. the file that TOLMAREX_LIBRARY names, in another such folder;
 *   3. a TOLMAREX_LIBRARY that names no file: the error names it, in UTF-8.
 *   mex_host.exe GATEWAY LIBRARY WORK-FOLDER
 * Or, with CUT-LIBRARY, a copy of the library cut short, named by TOLMAREX_LIBRARY: the error
 * says that it is cut short.
 *   mex_host.exe GATEWAY LIBRARY WORK-FOLDER CUT-LIBRARY
 * Exit status 0 if each gives what it should. */
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>
/* windows.h first: shellapi.h needs its types. */
#include <shellapi.h>

#include "mex.h"

typedef void mex_function(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

/* Greek and Chinese: no ANSI code page holds both. */
#define FOLDER L"mex \x03b5\x03bb \x4e2d\x6587"
#define MISSING L"\x03b5\x03bb missing.dll"

/* The molar mass of hydrogen, which the gateway must give. */
/* written by scripts/model/write_model_numbers.py from the reference; do not edit by hand */
#define HYDROGEN_MOLAR_MASS 2.016
#define HYDROGEN_MOLAR_MASS_TEXT "2.016"
/* end of what scripts/model/write_model_numbers.py writes */

static int failures = 0;

static void copy(const wchar_t* from, const wchar_t* to) {
  if (!CopyFileW(from, to, FALSE)) {
    fprintf(stderr, "cannot copy a file (Windows error %lu)\n", (unsigned long)GetLastError());
    ExitProcess(1);
  }
}

/* The gateway loaded from `path`, its mexFunction called for the molar mass of hydrogen. */
static void molar_mass_of_hydrogen(const wchar_t* path, const char* how) {
  HMODULE gateway = LoadLibraryW(path);
  mex_function* call;
  const double hydrogen[4] = {0.0, 0.0, 1.0, 0.0};
  mxArray* out[1] = {NULL};
  const mxArray* in[2];
  if (gateway == NULL) {
    fprintf(stderr, "%s: cannot load the gateway (Windows error %lu)\n", how,
            (unsigned long)GetLastError());
    ExitProcess(1);
  }
  call = (mex_function*)(void (*)(void))GetProcAddress(gateway, "mexFunction");
  if (call == NULL) {
    fprintf(stderr, "%s: the gateway exports no mexFunction\n", how);
    ExitProcess(1);
  }
  in[0] = mxCreateString("molar_mass");
  in[1] = stand_in_row(4, hydrogen);
  call(1, out, 2, in);
  if (mxGetNumberOfElements(out[0]) != 1 || mxGetPr(out[0])[0] != HYDROGEN_MOLAR_MASS) {
    printf("%s: the molar mass of hydrogen is not " HYDROGEN_MOLAR_MASS_TEXT "\n", how);
    ++failures;
  } else {
    printf("%s: " HYDROGEN_MOLAR_MASS_TEXT "\n", how);
  }
  stand_in_clear_mex();
  FreeLibrary(gateway);
}

int main(void) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  wchar_t folder[MAX_PATH], gateway[MAX_PATH], beside[MAX_PATH], other[MAX_PATH], named[MAX_PATH];
  char missing[MAX_PATH * 3];
  if (arguments == NULL || (count != 4 && count != 5)) {
    fputs("usage: mex_host.exe GATEWAY LIBRARY WORK-FOLDER [CUT-LIBRARY]\n", stderr);
    return 2;
  }
  swprintf(folder, MAX_PATH, L"%ls\\%ls", arguments[3], FOLDER);
  swprintf(gateway, MAX_PATH, L"%ls\\tolmarex.mexw64", folder);
  swprintf(beside, MAX_PATH, L"%ls\\tolmarex.dll", folder);
  swprintf(other, MAX_PATH, L"%ls\\lib \x03b5", folder);
  swprintf(named, MAX_PATH, L"%ls\\tolmarex.dll", other);
  CreateDirectoryW(folder, NULL);
  CreateDirectoryW(other, NULL);
  copy(arguments[1], gateway);

  if (count == 5) { /* the stand-in ends the process at the error */
    _wputenv_s(L"TOLMAREX_LIBRARY", arguments[4]);
    stand_in_expect_error("tolmarex:cannotLoad", ", which TOLMAREX_LIBRARY names: cut short: ");
    molar_mass_of_hydrogen(gateway, "a file cut short named by TOLMAREX_LIBRARY");
    puts("no error for a file cut short");
    return 1;
  }

  copy(arguments[2], beside);
  _wputenv_s(L"TOLMAREX_LIBRARY", L"");
  molar_mass_of_hydrogen(gateway, "beside the MEX file");
  DeleteFileW(beside);

  copy(arguments[2], named);
  _wputenv_s(L"TOLMAREX_LIBRARY", named);
  molar_mass_of_hydrogen(gateway, "named by TOLMAREX_LIBRARY");
  if (failures > 0) return 1;

  /* Last, as the stand-in ends the process at the error. */
  WideCharToMultiByte(CP_UTF8, 0, MISSING, -1, missing, (int)sizeof missing, NULL, NULL);
  _wputenv_s(L"TOLMAREX_LIBRARY", MISSING);
  stand_in_expect_error("tolmarex:cannotLoad", missing);
  molar_mass_of_hydrogen(gateway, "a missing file named by TOLMAREX_LIBRARY");
  puts("no error for a missing file");
  return 1;
}
