/* SPDX-License-Identifier: MIT */
/* A fixed-bed plug-flow reactor for methylcyclohexane dehydrogenation, C7H14 <=> C7H8 + 3 H2,
 * with nitrogen inert, run once isothermal and once adiabatic.  The library is loaded at run time
 * by file name and called as a simulator calls it: one input array X and one output array Y,
 * with the blocks at fixed positions.  The balances are integrated along the bed with the
 * classical fourth-order Runge-Kutta method and a fixed number of steps, so that every target
 * computes the same bits: nothing here or in the routines it calls uses pow().
 *
 *   reactor LIBRARY-FILE
 *
 * Assumptions (README.md beside this file says more):
 * - Ideal gas at a constant pressure: no pressure drop is computed, which is why the viscosity
 *   routine, which a pressure drop (Ergun) would need, is not called.
 * - The rate routine is given concentrations in kmol/m3 (mol/L), c_i = y_i P / (R T).  KF is then
 *   taken in 1/s and KB in (m3/kmol)^3/s, so that the rate is in kmol per m3 of bed per second
 *   and KF/KB, in (kmol/m3)^3, is the equilibrium constant in concentrations.  In another unit
 *   the same two numbers would describe another reaction.  Neither depends on T, so the
 *   temperature acts on the rate only through the concentrations.
 * - The library's enthalpy is Cp(T) (T - 273.15), with no formation term and not the integral of
 *   Cp, so the energy balance does not use it: it takes the sensible heat from the heat capacity
 *   routine and adds the heat of reaction, the published figure at 298.15 K that the model's
 *   documents give, carried to T with the model's own heat capacities (Kirchhoff:
 *   dHr/dT = Cp(toluene) + 3 Cp(H2) - Cp(MCH)).  The polynomials are cubic, so Simpson's rule
 *   gives that integral exactly.
 * - Heat duty: the heat that must be supplied to hold the isothermal bed at its inlet
 *   temperature; the adiabatic bed gets none and cools instead. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include "tolmarex.h"

#if defined(_WIN32)
#include <windows.h>
/* after windows.h, whose types it uses */
#include <shellapi.h>
#else
#include <dlfcn.h>
#endif

/* The bed and its feed, in the units of each name: Pa, K, mol/s, mole fractions, m2 (the bed's
 * cross-section), m, kJ/mol (the heat of reaction at REFERENCE_TEMPERATURE) and J/(mol K).
 * They are reactor.py's conditions, which are the home of these numbers. */
/* clang-format off */
/* written by scripts/model/write_model_numbers.py from the reference; do not edit by hand */
#define PRESSURE 100000.0
#define INLET_TEMPERATURE 650.0
#define FEED_FLOW 0.01
#define FEED_MCH 0.2
#define FEED_TOLUENE 0.0
#define FEED_HYDROGEN 0.0
#define FEED_NITROGEN 0.8
#define BED_AREA 0.5
#define BED_LENGTH 8.0
#define STEPS 400
#define PROFILE_ROWS 8
#define HEAT_OF_REACTION 204.9
#define REFERENCE_TEMPERATURE 298.15
#define GAS_CONSTANT 8.314462618
/* end of what scripts/model/write_model_numbers.py writes */
/* clang-format on */

/* Tolerances of the checks, each well above what the method leaves, and as printed. */
#define ATOMS_TOLERANCE 1e-13           /* relative: the steps only round */
#define ENERGY_TOLERANCE 1e-9           /* relative to the heat of reaction taken up */
#define EQUILIBRIUM_TOLERANCE 1e-3      /* of the equilibrium conversion */
#define AS_TEXT(number) SPELLED(number) /* the macro's value, not its name */
#define SPELLED(number) #number

/* The host's arrays, positions counted from 1 as the routines count them.  X: the temperature
 * at 1; 2 is the property routines' second input block and the rate routine's first two, which
 * no routine reads; the mole fractions at 3 to 6; the concentrations c1 to c3 at 7 to 9.
 * Y: the source terms at 1 to 4, the rate at 5, the heat capacity at 6, the molar mass at 7. */
enum { X_T = 1, X_UNREAD = 2, X_FRACTIONS = 3, X_CONCENTRATIONS = 7, X_SIZE = 9 };
enum { Y_SOURCE = 1, Y_RATE = 5, Y_HEAT_CAPACITY = 6, Y_MOLAR_MASS = 7, Y_SIZE = 7 };

/* The routines this reactor needs.  Not called: the viscosity (no pressure drop), the enthalpy
 * (see above) and the constant block, which enters no balance. */
typedef struct {
  tolmarex_routine* rate;
  tolmarex_routine* heat_capacity;
  tolmarex_routine* molar_mass;
  double x[X_SIZE];
  double y[Y_SIZE];
} host;

/* The state along the bed: the molar flows of the four components in mol/s, the temperature
 * in K and the heat supplied so far in kW. */
enum { MCH, TOLUENE, HYDROGEN, NITROGEN, T, DUTY, STATE };

#if defined(_WIN32)
/* The library in the file LIBRARY, or NULL after printing why not.  The path is wide: Windows
 * paths are UTF-16. */
static HMODULE open_library(const wchar_t* library) {
  HMODULE module = LoadLibraryW(library);
  if (module == NULL) {
    DWORD error = GetLastError();
    wchar_t text[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                  error, 0, text, 512, NULL);
    while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r')) --length;
    text[length] = L'\0';
    fprintf(stderr, "cannot load %ls: %ls (Windows error %lu)\n", library, text,
            (unsigned long)error);
  }
  return module;
}

static tolmarex_routine* find_routine(HMODULE module, const char* name) {
  FARPROC found = GetProcAddress(module, name);
  if (found == NULL)
    fprintf(stderr, "cannot find %s (Windows error %lu)\n", name, (unsigned long)GetLastError());
  return (tolmarex_routine*)(void (*)(void))found;
}
#else
static void* open_library(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == NULL) fprintf(stderr, "cannot load %s\n", dlerror());
  return handle;
}

static tolmarex_routine* find_routine(void* handle, const char* name) {
  tolmarex_routine* found = NULL;
  *(void**)&found = dlsym(handle, name); /* POSIX's idiom: ISO C has no cast for it */
  if (found == NULL) fprintf(stderr, "cannot find %s: %s\n", name, dlerror());
  return found;
}
#endif

/* --- The routines, called as a host calls them ---------------------------------------------- */

static const int64_t NC = 4;

/* The molar heat capacity in kJ/(mol K) of the mixture of fractions X4 at temperature t. */
static double heat_capacity(host* h, double t, const double* x4) {
  static const int64_t ix[] = {X_T, X_UNREAD, X_FRACTIONS}, iy[] = {Y_HEAT_CAPACITY};
  h->x[X_T - 1] = t;
  for (int i = 0; i < 4; ++i) h->x[X_FRACTIONS - 1 + i] = x4[i];
  h->heat_capacity(h->x, &NC, h->y, NULL, ix, iy, NULL);
  return h->y[Y_HEAT_CAPACITY - 1];
}

/* The mean molar mass in g/mol of the mixture of fractions X4. */
static double molar_mass(host* h, const double* x4) {
  static const int64_t ix[] = {X_FRACTIONS}, iy[] = {Y_MOLAR_MASS};
  for (int i = 0; i < 4; ++i) h->x[X_FRACTIONS - 1 + i] = x4[i];
  h->molar_mass(h->x, &NC, h->y, NULL, ix, iy, NULL);
  return h->y[Y_MOLAR_MASS - 1];
}

/* The rate for concentrations C3 (kmol/m3), and the four source terms into SOURCE. */
static double rate(host* h, const double* c3, double* source) {
  static const int64_t ix[] = {X_UNREAD, X_UNREAD, X_CONCENTRATIONS}, iy[] = {Y_SOURCE, Y_RATE};
  static const int64_t ny[] = {4, 1};
  for (int i = 0; i < 3; ++i) h->x[X_CONCENTRATIONS - 1 + i] = c3[i];
  h->rate(h->x, &NC, h->y, ny, ix, iy, NULL);
  if (source != NULL)
    for (int i = 0; i < 4; ++i) source[i] = h->y[Y_SOURCE - 1 + i];
  return h->y[Y_RATE - 1];
}

/* --- The model of the bed ------------------------------------------------------------------- */

static const double PURE_GAS[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

/* Cp(toluene) + 3 Cp(H2) - Cp(MCH) at t, in kJ/(mol K): how the heat of reaction changes. */
static double reaction_heat_capacity(host* h, double t) {
  return (heat_capacity(h, t, PURE_GAS[1]) + 3.0 * heat_capacity(h, t, PURE_GAS[2])) -
         heat_capacity(h, t, PURE_GAS[0]);
}

/* The heat of reaction at t in kJ/mol, by Simpson's rule, exact for the cubic heat capacities. */
static double heat_of_reaction(host* h, double t) {
  const double t0 = REFERENCE_TEMPERATURE;
  const double integral =
      (t - t0) / 6.0 *
      ((reaction_heat_capacity(h, t0) + 4.0 * reaction_heat_capacity(h, 0.5 * (t0 + t))) +
       reaction_heat_capacity(h, t));
  return HEAT_OF_REACTION + integral;
}

static double total_flow(const double* s) {
  return ((s[MCH] + s[TOLUENE]) + s[HYDROGEN]) + s[NITROGEN];
}

/* The mole fractions of the state S into Y4. */
static void fractions(const double* s, double* y4) {
  const double flow = total_flow(s);
  for (int i = 0; i < 4; ++i) y4[i] = s[i] / flow;
}

/* The rate in kmol/(m3 s) at the state S: the concentrations of an ideal gas, in kmol/m3. */
static double rate_at(host* h, const double* s, double* source) {
  double y4[4], c3[3];
  fractions(s, y4);
  const double total = PRESSURE / (GAS_CONSTANT * s[T]) / 1000.0;
  for (int i = 0; i < 3; ++i) c3[i] = y4[i] * total;
  return rate(h, c3, source);
}

/* dS/dz along the bed, per metre.  The source terms are per m3 of bed in kmol/s, hence the
 * factor 1000 A to mol/s per metre.  The heat the reaction takes up is supplied from outside in
 * the isothermal bed and taken from the gas's sensible heat in the adiabatic one. */
static void derivatives(host* h, int isothermal, const double* s, double* ds) {
  double source[4], y4[4];
  const double per_metre = 1000.0 * BED_AREA;
  const double r = rate_at(h, s, source);
  for (int i = 0; i < 4; ++i) ds[i] = source[i] * per_metre;
  const double heat = heat_of_reaction(h, s[T]) * (r * per_metre); /* kW per metre */
  if (isothermal) {
    ds[T] = 0.0;
    ds[DUTY] = heat;
  } else {
    fractions(s, y4);
    ds[T] = -heat / (total_flow(s) * heat_capacity(h, s[T], y4));
    ds[DUTY] = 0.0;
  }
}

/* One classical Runge-Kutta step of length DZ from S. */
static void step(host* h, int isothermal, double dz, double* s) {
  double k1[STATE], k2[STATE], k3[STATE], k4[STATE], t[STATE];
  derivatives(h, isothermal, s, k1);
  for (int i = 0; i < STATE; ++i) t[i] = s[i] + 0.5 * dz * k1[i];
  derivatives(h, isothermal, t, k2);
  for (int i = 0; i < STATE; ++i) t[i] = s[i] + 0.5 * dz * k2[i];
  derivatives(h, isothermal, t, k3);
  for (int i = 0; i < STATE; ++i) t[i] = s[i] + dz * k3[i];
  derivatives(h, isothermal, t, k4);
  for (int i = 0; i < STATE; ++i)
    s[i] = s[i] + dz / 6.0 * (((k1[i] + 2.0 * k2[i]) + 2.0 * k3[i]) + k4[i]);
}

static void feed(double* s) {
  s[MCH] = FEED_FLOW * FEED_MCH;
  s[TOLUENE] = FEED_FLOW * FEED_TOLUENE;
  s[HYDROGEN] = FEED_FLOW * FEED_HYDROGEN;
  s[NITROGEN] = FEED_FLOW * FEED_NITROGEN;
  s[T] = INLET_TEMPERATURE;
  s[DUTY] = 0.0;
}

static double conversion(const double* s) {
  return (FEED_FLOW * FEED_MCH - s[MCH]) / (FEED_FLOW * FEED_MCH);
}

static double carbon(const double* s) {
  return 7.0 * s[MCH] + 7.0 * s[TOLUENE];
}

static double hydrogen(const double* s) {
  return (14.0 * s[MCH] + 8.0 * s[TOLUENE]) + 2.0 * s[HYDROGEN];
}

/* The mass flow in kg/s. */
static double mass_flow(host* h, const double* s) {
  double y4[4];
  fractions(s, y4);
  return total_flow(s) * molar_mass(h, y4) / 1000.0;
}

/* The conversion at which the isothermal rate at t is zero, by bisection on the sign of the
 * rate: the model's own equilibrium, KF c1 = KB c2 c3^3. */
static double equilibrium_conversion(host* h, double t) {
  double low = 0.0, high = 1.0, s[STATE];
  for (int k = 0; k < 60; ++k) {
    const double middle = 0.5 * (low + high);
    feed(s);
    s[T] = t;
    const double extent = FEED_FLOW * FEED_MCH * middle;
    s[MCH] -= extent;
    s[TOLUENE] += extent;
    s[HYDROGEN] += 3.0 * extent;
    if (rate_at(h, s, NULL) > 0.0)
      low = middle;
    else
      high = middle;
  }
  return 0.5 * (low + high);
}

static double relative(double a, double b) {
  return fabs(a - b) / fabs(b);
}

static const char* verdict(int holds) {
  return holds ? "holds" : "FAILS";
}

/* Runs the bed, prints its profile and outlet, and returns whether every check holds. */
static int run(host* h, int isothermal, double heat_in, double equilibrium) {
  double s[STATE], in[STATE];
  const double dz = BED_LENGTH / STEPS;
  double worst_atoms = 0.0, worst_mass = 0.0;
  feed(in);
  feed(s);
  const double mass_in = mass_flow(h, in);
  printf("\n%s bed\n", isothermal ? "isothermal" : "adiabatic");
  printf("%8s %12s %10s %22s\n", "z [m]", "conversion", "T [K]", "rate [kmol/(m3 s)]");
  for (int k = 0; k <= STEPS; ++k) {
    if (k > 0) step(h, isothermal, dz, s);
    worst_atoms = fmax(worst_atoms,
                       fmax(relative(carbon(s), carbon(in)), relative(hydrogen(s), hydrogen(in))));
    worst_mass = fmax(worst_mass, relative(mass_flow(h, s), mass_in));
    if (k % (STEPS / PROFILE_ROWS) == 0)
      printf("%8.3f %12.6f %10.3f %22.6e\n", k * dz, conversion(s), s[T], rate_at(h, s, NULL));
  }
  const double extent = in[MCH] - s[MCH];
  printf("outlet: conversion %.12f, temperature %.9f K, heat duty %.12f kW\n", conversion(s), s[T],
         s[DUTY]);

  /* The energy balance, closed over the whole bed from the outlet alone.  Isothermal: the duty
   * is the extent times the heat of reaction at the bed's temperature.  Adiabatic: the heat of
   * reaction at the inlet temperature, taken up by the extent, equals the sensible heat that the
   * outlet gas has lost, the integral of its heat capacity from the outlet to the inlet
   * temperature (exact by Simpson's rule). */
  const double taken_up = extent * heat_in;
  double energy;
  if (isothermal) {
    energy = relative(s[DUTY], taken_up);
  } else {
    double y4[4];
    fractions(s, y4);
    const double t_out = s[T], t_in = INLET_TEMPERATURE;
    const double sensible =
        total_flow(s) * (t_in - t_out) / 6.0 *
        ((heat_capacity(h, t_out, y4) + 4.0 * heat_capacity(h, 0.5 * (t_out + t_in), y4)) +
         heat_capacity(h, t_in, y4));
    energy = relative(sensible, taken_up);
  }
  const int atoms_hold = worst_atoms <= ATOMS_TOLERANCE && worst_mass <= ATOMS_TOLERANCE;
  const int energy_holds = energy <= ENERGY_TOLERANCE;
  printf("check: carbon, hydrogen and mass flows constant along the bed within %s: %s\n",
         AS_TEXT(ATOMS_TOLERANCE), verdict(atoms_hold));
  printf("check: energy balance closes within %s of the heat taken up: %s\n",
         AS_TEXT(ENERGY_TOLERANCE), verdict(energy_holds));
  if (!isothermal) return atoms_hold && energy_holds;
  /* The isothermal bed is long enough to come close to the equilibrium, from below. */
  const int close = conversion(s) <= equilibrium &&
                    equilibrium - conversion(s) <= EQUILIBRIUM_TOLERANCE * equilibrium;
  printf("check: outlet conversion below the equilibrium, within %s of it: %s\n",
         AS_TEXT(EQUILIBRIUM_TOLERANCE), verdict(close));
  return atoms_hold && energy_holds && close;
}

int main(int argc, char** argv) {
  host h = {0};
  if (argc != 2) {
    fprintf(stderr, "usage: %s LIBRARY-FILE\n", argv[0]);
    return 2;
  }
#if defined(_WIN32)
  HMODULE library = NULL;
  {
    /* main() gets its arguments in the ANSI code page; the wide command line has the path as
     * typed. */
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == NULL || count != 2) {
      fprintf(stderr, "cannot read the command line (Windows error %lu)\n",
              (unsigned long)GetLastError());
      return 2;
    }
    library = open_library(wide[1]);
    LocalFree(wide);
  }
#else
  void* library = open_library(argv[1]);
#endif
  if (library == NULL) return 1;
  h.rate = find_routine(library, "KR47ZD_PUGCTC");
  h.heat_capacity = find_routine(library, "KR47ZD_PUGHCAPMCV");
  h.molar_mass = find_routine(library, "KR47ZD_PUAVMOLW");
  if (h.rate == NULL || h.heat_capacity == NULL || h.molar_mass == NULL) return 1;

  const double heat_in = heat_of_reaction(&h, INLET_TEMPERATURE);
  const double equilibrium = equilibrium_conversion(&h, INLET_TEMPERATURE);
  printf("methylcyclohexane -> toluene + 3 hydrogen in a fixed bed, %.3g m long, %.3g m2 across\n",
         BED_LENGTH, BED_AREA);
  printf("feed: %.6g mol/s at %.2f K and %.6g Pa, mole fractions %.6g %.6g %.6g %.6g\n", FEED_FLOW,
         INLET_TEMPERATURE, PRESSURE, FEED_MCH, FEED_TOLUENE, FEED_HYDROGEN, FEED_NITROGEN);
  printf("heat of reaction at %.2f K: %.4f kJ/mol\n", INLET_TEMPERATURE, heat_in);
  printf("equilibrium conversion at %.2f K (KF c1 = KB c2 c3^3): %.6f\n", INLET_TEMPERATURE,
         equilibrium);
  const int isothermal = run(&h, 1, heat_in, equilibrium);
  const int adiabatic = run(&h, 0, heat_in, equilibrium);
  return isothermal && adiabatic ? 0 : 1;
}
