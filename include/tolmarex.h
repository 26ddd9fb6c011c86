/* SPDX-License-Identifier: MIT */
/*
 * tolmarex: physical properties and reaction terms of the gas mixture
 *
 *     1 methylcyclohexane (C7H14)   2 toluene (C7H8)   3 hydrogen (H2)   4 nitrogen (N2)
 *
 * in that component order, for the dehydrogenation methylcyclohexane <=> toluene + 3 hydrogen
 * with nitrogen inert.
 *
 * THE ARGUMENT BLOCK
 *
 * Every routine takes the same seven arguments, all by address, and returns nothing:
 *
 *   X      host's input values (binary64), read only
 *   NC     number of components, i.e. values in a composition block (one int64_t)
 *   Y      host's output values (binary64); only the routine's output blocks are written
 *   NY     NY(k) is the number of values in output block k (read only by the reaction routines)
 *   IX     IX(k) is the position in X of the first value of input block k
 *   IY     IY(k) is the position in Y of the first value of output block k
 *   EXTRA  any address; never dereferenced
 *
 * Entries and positions count from 1, as the host counts them: IX(k) is the k-th entry of IX,
 * and position p is the p-th element of X.  In C, IX(k) is IX[k - 1], so the j-th value of input
 * block k is X[IX[k - 1] + j - 2]: block k starts at X[IX[k - 1] - 1], output block k at
 * Y[IY[k - 1] - 1].  Input blocks may lie anywhere in X, in any order.
 * Positions and counts are trusted: nothing is validated, no routine fails or reports anything.
 *
 * A composition block holds NC mole fractions in component order.  A temperature block holds one
 * value in kelvin.  A block that a routine does not read still has its entry in IX.
 *
 * NUMBERS
 *
 * Every formula is evaluated in the order given below, each operation rounded on its own (no
 * fused multiply-add), and every sum runs in component order i = 1 ... n from an accumulator of
 * +0.0.  So every result that is not a NaN is the same bits on every compiler and platform, but
 * for the viscosity, which uses the platform's pow(): exact to glibc's on Linux, within 2 ulp of
 * it with Windows' msvcrt.dll (measured, on every test run, over the reference table and a grid
 * of temperatures, for these constants).  A result that is a NaN is a NaN on every platform;
 * its sign and payload may differ where two NaNs meet or where the hardware makes one (0 * inf,
 * inf - inf).
 * NC greater than 4 is treated exactly as NC = 4: only the four components exist.  NC of zero or
 * less makes every sum +0.0: the molar mass, the heat capacity and the viscosity are +0.0, and
 * the enthalpy is (0 * 0.001) * (T - 273.15), as each routine below states; the two reaction
 * routines do not read NC.  The constants stated below are written by
 * scripts/model/write_model_numbers.py from the project's reference, and the temperatures just
 * below by scripts/model/validity.py; do not edit them by hand.
 *
 * The correlations are computed at any temperature a host passes.  docs/model.md compares them
 * with published data: the heat capacities lie within 3 % of it at the points listed there
 *   methylcyclohexane  from 300 K to 800 K
 *   toluene            from 298.15 K to 371.2 K
 *   hydrogen           from 300 K to 1000 K
 *   nitrogen           from 300 K to 1000 K
 * and far from those points they go wrong; the viscosity is a liquid-type correlation that falls
 * with temperature, unlike a gas's.
 *
 * The library keeps no state, allocates nothing, reads no files and may be called from any
 * number of threads at once, provided concurrent calls do not write overlapping output blocks.
 */
#ifndef TOLMAREX_H
#define TOLMAREX_H

#include <stdint.h>

/*
 * VERSION
 *
 * The version of this header and of the library built with it.  The build, the library's file
 * names and version resource, the probe and the packages all take it from here.
 */
#define TOLMAREX_VERSION_MAJOR 1
#define TOLMAREX_VERSION_MINOR 1
#define TOLMAREX_VERSION_PATCH 0
#define TOLMAREX_VERSION "1.1.0"

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The shape of every routine, for a host that looks them up by name at run time:
 *
 *   tolmarex_routine* viscosity = (tolmarex_routine*)dlsym(library, "KR47ZD_PUGVISC");
 */
typedef void tolmarex_routine(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                              const int64_t* IX, const int64_t* IY, void* EXTRA);

/*
 * KR47ZD_PUAVMOLW: mean molar mass, g/mol.
 *
 *   input block 1   composition, NC values
 *   output block 1  sum of x_i * MW_i, one value
 *
 * MW = 98.189, 92.141, 2.016, 28.013 g/mol.  The fractions are neither checked nor normalised.
 * NC <= 0 writes +0.0.  NY is not read.
 */
void KR47ZD_PUAVMOLW(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                     const int64_t* IX, const int64_t* IY, void* EXTRA);

/*
 * KR47ZD_PUGCTC: reaction rate and component source terms.
 *
 *   input block 1   not read
 *   input block 2   not read
 *   input block 3   concentrations c1, c2, c3 (at least three values, whatever NC says)
 *   output block 1  source terms, NY(1) values
 *   output block 2  reaction rate, NY(2) values
 *
 * r = (KF * c1) - ((((KB * c3) * c3) * c3) * c2),  KF = 1.92533e-4, KB = 16000,
 * in the unit of KF times that of c; the model gives no units, and KB has the unit of KF divided by
 * the unit of c cubed.  Every one of the NY(2) rate slots receives r.  Source term
 * i is NU_i * r with NU = -1, +1, +3, 0, for i = 1 ... NY(1); slots past the fourth are written
 * as for an inert component, 0 * r.  The terms are formed from r itself, so overlapping source and
 * rate blocks end with the source terms.  The nitrogen term 0 * r is -0 when r is negative.
 * Each term is a true multiplication, never a negation, so for a NaN rate every term is that NaN
 * as the multiplication passes it on, not one with its sign flipped.
 * The concentrations are read only if NY(1) > 0 or NY(2) > 0; a size of zero or less writes
 * nothing to its block.  NC and EXTRA are not read: any NC, zero or less included, gives the
 * same results.
 */
void KR47ZD_PUGCTC(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                   const int64_t* IX, const int64_t* IY, void* EXTRA);

/*
 * KR47ZD_PUGCTHT: constant block of the reaction routine.
 *
 *   input block 1   not read
 *   input block 2   not read
 *   output block 1  NY(1) values, each 318.8
 *
 * 318.8 is a value the host expects from the reaction family; the model gives it no unit or
 * meaning.  Any NY(1) is accepted; zero or less writes nothing.  NC and EXTRA are not read: any
 * NC, zero or less included, gives the same block.
 */
void KR47ZD_PUGCTHT(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                    const int64_t* IX, const int64_t* IY, void* EXTRA);

/*
 * KR47ZD_PUGENTHM: molar enthalpy relative to 273.15 K, kJ/mol.
 *
 *   input block 1   temperature T, K
 *   input block 2   not read
 *   input block 3   composition, NC values
 *   output block 1  (S * 0.001) * (T - 273.15), one value
 *
 * S is the mixture heat capacity sum of KR47ZD_PUGHCAPMCV in J/(mol K).  This is the heat
 * capacity at T times the temperature difference, not its integral from 273.15 K.  It is 0 at
 * T = 273.15 K.  NC <= 0 takes S = +0.0 and still applies the formula, so it reads T and writes
 * (+0.0 * 0.001) * (T - 273.15): +0.0 for a finite T >= 273.15, -0.0 for a finite T < 273.15,
 * and NaN for T = +inf or -inf (0 * inf) and for a NaN T.  NY is not read.
 *
 * There is no formation term: every component's enthalpy is 0 at 273.15 K, so this routine
 * carries no heat of reaction.  A host's energy balance must add it itself; for the gas-phase
 * reaction at 298.15 K the published figure is about +204.9 kJ/mol (docs/model.md gives the
 * source).
 */
void KR47ZD_PUGENTHM(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                     const int64_t* IX, const int64_t* IY, void* EXTRA);

/*
 * KR47ZD_PUGHCAPMCV: molar heat capacity, kJ/(mol K).
 *
 *   input block 1   temperature T, K
 *   input block 2   not read
 *   input block 3   composition, NC values
 *   output block 1  S * 0.001, one value
 *
 * S = sum of x_i * Cp_i(T), Cp_i(T) = ((CPD_i * T + CPC_i) * T + CPB_i) * T + CPA_i in J/(mol K):
 *
 *             CPA        CPB         CPC           CPD
 *   C7H14   -61.919    0.7841     -4.438e-4     9.365e-8
 *   C7H8    -24.355    0.5124     -2.765e-4     4.911e-8
 *   H2       27.143    0.009273   -1.38e-5      7.645e-9
 *   N2       31.15    -0.01356     2.679e-5    -1.168e-8
 *
 * The polynomial is the heat capacity itself; no gas-constant term is applied.  NC <= 0 writes
 * +0.0 without reading T, whatever T holds.  NY is not read.
 */
void KR47ZD_PUGHCAPMCV(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                       const int64_t* IX, const int64_t* IY, void* EXTRA);

/*
 * KR47ZD_PUGVISC: viscosity, Pa s.
 *
 *   input block 1   temperature T, K
 *   input block 2   not read
 *   input block 3   composition, NC values
 *   output block 1  0.001 * sum of x_i * mu_i, one value
 *
 * mu_i = pow(10, (1/T - 1/VISTO_i) * VISB_i) in mPa s, with
 * VISB = 528.41, 467.33, 13.82, 90.3 K and VISTO = 271.58, 255.24, 5.39, 46.14 K; mu_i is
 * exactly 1 mPa s at T = VISTO_i.  The mixing rule is the mole-fraction-weighted arithmetic mean.
 * NC <= 0 writes +0.0 without reading T, whatever T holds.  NY is not read.
 */
void KR47ZD_PUGVISC(const double* X, const int64_t* NC, double* Y, const int64_t* NY,
                    const int64_t* IX, const int64_t* IY, void* EXTRA);

#ifdef __cplusplus
}
#endif

#endif /* TOLMAREX_H */
