// SPDX-License-Identifier: MIT
// tolmarex for .NET: the six routines by P/Invoke, and a small typed wrapper.  The same source
// serves a Windows host with tolmarex.dll and a Linux one with libtolmarex.so.1, the runtime
// package's file: Mono finds it through the dllmap of Tolmarex.dll.config, .NET through the
// resolver below.  Every argument is an address; the 64-bit integers are long.
using System;
using System.Runtime.InteropServices;

namespace Tolmarex
{
    // The exported routines with their argument block, X, NC, Y, NY, IX, IY, EXTRA, as the header
    // declares them.  Positions in IX and IY count from 1; null may be passed for a block, NY or
    // EXTRA that the routine does not read.
    public static class NativeMethods
    {
        private const string Library = "tolmarex";

#if NETCOREAPP3_0_OR_GREATER
        // .NET looks for libtolmarex.so, which only the -dev package has: on Linux, "tolmarex" is
        // the runtime's libtolmarex.so.1.  An assembly takes one resolver; where the application
        // has set its own, that one decides.
        static NativeMethods()
        {
            try
            {
                NativeLibrary.SetDllImportResolver(typeof(NativeMethods).Assembly, (name, assembly, path) =>
                {
                    IntPtr handle;
                    if (name == Library && RuntimeInformation.IsOSPlatform(OSPlatform.Linux) &&
                        NativeLibrary.TryLoad("libtolmarex.so.1", assembly, path, out handle))
                    {
                        return handle;
                    }
                    return IntPtr.Zero;
                });
            }
            catch (InvalidOperationException)
            {
            }
        }
#endif

        [DllImport(Library, EntryPoint = "KR47ZD_PUAVMOLW", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void PUAVMOLW(double[] X, ref long NC, double[] Y, long[] NY, long[] IX, long[] IY, IntPtr EXTRA);

        [DllImport(Library, EntryPoint = "KR47ZD_PUGCTC", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void PUGCTC(double[] X, ref long NC, double[] Y, long[] NY, long[] IX, long[] IY, IntPtr EXTRA);

        [DllImport(Library, EntryPoint = "KR47ZD_PUGCTHT", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void PUGCTHT(double[] X, ref long NC, double[] Y, long[] NY, long[] IX, long[] IY, IntPtr EXTRA);

        [DllImport(Library, EntryPoint = "KR47ZD_PUGENTHM", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void PUGENTHM(double[] X, ref long NC, double[] Y, long[] NY, long[] IX, long[] IY, IntPtr EXTRA);

        [DllImport(Library, EntryPoint = "KR47ZD_PUGHCAPMCV", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void PUGHCAPMCV(double[] X, ref long NC, double[] Y, long[] NY, long[] IX, long[] IY, IntPtr EXTRA);

        [DllImport(Library, EntryPoint = "KR47ZD_PUGVISC", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void PUGVISC(double[] X, ref long NC, double[] Y, long[] NY, long[] IX, long[] IY, IntPtr EXTRA);
    }

    // The routines with typed arguments and checked values, by the rules of the Python package:
    // one to four mole fractions, finite and not negative; a finite, positive temperature in K;
    // three finite concentrations, negative ones included.  Results in g/mol, kJ/(mol K), kJ/mol,
    // Pa s and the unit of KF times that of the concentrations.
    public static class Mixture
    {
        private delegate void Routine(double[] X, ref long NC, double[] Y, long[] NY, long[] IX, long[] IY, IntPtr EXTRA);

        public static double MeanMolarMass(double[] x)
        {
            double[] fractions = Fractions(x);
            long nc = fractions.Length;
            double[] y = new double[1];
            NativeMethods.PUAVMOLW(fractions, ref nc, y, null, new long[] { 1 }, new long[] { 1 }, IntPtr.Zero);
            return y[0];
        }

        public static double HeatCapacity(double t, double[] x)
        {
            return Property(NativeMethods.PUGHCAPMCV, t, x);
        }

        public static double Enthalpy(double t, double[] x)
        {
            return Property(NativeMethods.PUGENTHM, t, x);
        }

        public static double Viscosity(double t, double[] x)
        {
            return Property(NativeMethods.PUGVISC, t, x);
        }

        // The net rate, and in `source` the four source terms -r, r, 3r, 0 r.
        public static double Reaction(double[] c, out double[] source)
        {
            if (c == null) throw new ArgumentNullException("c");
            if (c.Length != 3) throw new ArgumentException("three concentrations c1, c2, c3 are needed, not " + c.Length, "c");
            foreach (double v in c) Finite(v, "c");
            double[] xs = { 0.0, 0.0, c[0], c[1], c[2] };
            double[] y = new double[5];
            long nc = 4;
            NativeMethods.PUGCTC(xs, ref nc, y, new long[] { 4, 1 }, new long[] { 1, 2, 3 }, new long[] { 1, 5 }, IntPtr.Zero);
            source = new double[] { y[0], y[1], y[2], y[3] };
            return y[4];
        }

        // The largest constant block asked for: 10 000 000 values, 80 MB, as in every binding.
        public const int MostConstantSlots = 10000000;

        public static double[] ConstantBlock(int n)
        {
            if (n < 0 || n > MostConstantSlots)
                throw new ArgumentOutOfRangeException("n", "the block size must be from 0 to " + MostConstantSlots + ", not " + n);
            double[] y = new double[Math.Max(n, 1)];
            long nc = 4;
            NativeMethods.PUGCTHT(new double[2], ref nc, y, new long[] { n }, new long[] { 1, 2 }, new long[] { 1 }, IntPtr.Zero);
            double[] block = new double[n];
            Array.Copy(y, block, n);
            return block;
        }

        private static double Property(Routine routine, double t, double[] x)
        {
            Finite(t, "t");
            if (t <= 0.0) throw new ArgumentOutOfRangeException("t", "temperatures are in K and must be positive");
            double[] fractions = Fractions(x);
            // X: the temperature, the second block (not read), then the fractions.
            double[] xs = new double[2 + fractions.Length];
            xs[0] = t;
            Array.Copy(fractions, 0, xs, 2, fractions.Length);
            long nc = fractions.Length;
            double[] y = new double[1];
            routine(xs, ref nc, y, null, new long[] { 1, 2, 3 }, new long[] { 1 }, IntPtr.Zero);
            return y[0];
        }

        private static double[] Fractions(double[] x)
        {
            if (x == null) throw new ArgumentNullException("x");
            if (x.Length < 1 || x.Length > 4) throw new ArgumentException("one to four mole fractions are needed, not " + x.Length, "x");
            foreach (double v in x)
            {
                Finite(v, "x");
                if (v < 0.0) throw new ArgumentOutOfRangeException("x", "a mole fraction cannot be negative");
            }
            return (double[])x.Clone();
        }

        private static void Finite(double v, string name)
        {
            if (double.IsNaN(v) || double.IsInfinity(v)) throw new ArgumentOutOfRangeException(name, "values must be finite");
        }
    }
}
