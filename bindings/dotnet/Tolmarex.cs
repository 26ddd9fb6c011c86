// SPDX-License-Identifier: MIT
// tolmarex for .NET: the six routines by P/Invoke, and a small typed wrapper.  The same source
// serves a Windows host with tolmarex.dll and a Linux one with libtolmarex.so.1, the runtime
// package's file: Mono finds it through the dllmap of Tolmarex.dll.config, .NET through the
// resolver below.  Every argument is an address; the 64-bit integers are long.
using System;
using System.IO;
using System.Runtime.InteropServices;

namespace Tolmarex
{
    // The exported routines with their argument block, X, NC, Y, NY, IX, IY, EXTRA, as the header
    // declares them.  Positions in IX and IY count from 1; null may be passed for a block, NY or
    // EXTRA that the routine does not read.
    public static class NativeMethods
    {
        internal const string Library = "tolmarex";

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
                    string file = name == Library ? "libtolmarex.so.1"
                                : name == Arrays.Library ? "libtolmarex_arrays.so.1" : null;
                    if (file != null && RuntimeInformation.IsOSPlatform(OSPlatform.Linux) &&
                        NativeLibrary.TryLoad(file, assembly, path, out handle))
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

    // The routines with every argument an address, for one point from blocks pinned once: P/Invoke
    // then has nothing to pin or check per call.
    internal static class Raw
    {
        [DllImport(NativeMethods.Library, EntryPoint = "KR47ZD_PUAVMOLW", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void PUAVMOLW(IntPtr X, IntPtr NC, IntPtr Y, IntPtr NY, IntPtr IX, IntPtr IY, IntPtr EXTRA);

        [DllImport(NativeMethods.Library, EntryPoint = "KR47ZD_PUGENTHM", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void PUGENTHM(IntPtr X, IntPtr NC, IntPtr Y, IntPtr NY, IntPtr IX, IntPtr IY, IntPtr EXTRA);

        [DllImport(NativeMethods.Library, EntryPoint = "KR47ZD_PUGHCAPMCV", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void PUGHCAPMCV(IntPtr X, IntPtr NC, IntPtr Y, IntPtr NY, IntPtr IX, IntPtr IY, IntPtr EXTRA);

        [DllImport(NativeMethods.Library, EntryPoint = "KR47ZD_PUGVISC", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void PUGVISC(IntPtr X, IntPtr NC, IntPtr Y, IntPtr NY, IntPtr IX, IntPtr IY, IntPtr EXTRA);
    }

    // One thread's blocks for a single call, pinned for the thread's life: X (T at 1, the unread
    // second block at 2, the fractions from 3), NC, Y, and the positions and sizes.
    internal sealed class Scratch
    {
        internal readonly double[] X = new double[6];
        internal readonly double[] Y = new double[5];
        internal readonly long[] Integers = { 4, 1, 1, 2, 3, 3, 2, 3 }; // NC, NY = IY, IX, IX of the molar mass
        internal readonly IntPtr XAddress, YAddress, NC, One, PropertyPositions, CompositionPositions;
        private readonly GCHandle[] handles;

        internal Scratch()
        {
            handles = new[] { GCHandle.Alloc(X, GCHandleType.Pinned), GCHandle.Alloc(Y, GCHandleType.Pinned),
                              GCHandle.Alloc(Integers, GCHandleType.Pinned) };
            XAddress = handles[0].AddrOfPinnedObject();
            YAddress = handles[1].AddrOfPinnedObject();
            NC = handles[2].AddrOfPinnedObject();
            One = NC + sizeof(long);
            PropertyPositions = NC + 2 * sizeof(long);
            CompositionPositions = NC + 5 * sizeof(long);
        }

        ~Scratch()
        {
            foreach (GCHandle handle in handles) handle.Free();
        }
    }

    // tolmarex_arrays, the loop over many points beside the library: each routine is called
    // through its native address, found as a host finds it, so that a point costs what it does
    // from C.
    internal static class Arrays
    {
        internal const string Library = "tolmarex_arrays";

        [DllImport(Library, EntryPoint = "tolmarex_arrays_property", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void Property(IntPtr routine, int compositionFirst, double[] t, long tStep, double[] x, long xStep, long nc, double[] y, long n);

        [DllImport(Library, EntryPoint = "tolmarex_arrays_property", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void Property(IntPtr routine, int compositionFirst, double[] t, long tStep, double[,] x, long xStep, long nc, double[] y, long n);

        [DllImport(Library, EntryPoint = "tolmarex_arrays_first_outside", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long FirstOutside(double[] v, long n, long step, double lowest, int strict);

        [DllImport(Library, EntryPoint = "tolmarex_arrays_first_outside", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern long FirstOutside(double[,] v, long n, long step, double lowest, int strict);

        [DllImport(Library, EntryPoint = "tolmarex_arrays_reaction", CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        internal static extern void Reaction(IntPtr routine, double[,] c, long cStep, double[] rate, double[,] source, long n);

        // The address of each exported routine, by name, from the library the P/Invoke
        // declarations use: loaded again by its file name, which the loader gives back as the
        // same library.
        private static readonly IntPtr[] addresses = Resolve();

        internal static IntPtr Address(int routine)
        {
            return addresses[routine];
        }

        private static IntPtr[] Resolve()
        {
            string[] names = { "KR47ZD_PUAVMOLW", "KR47ZD_PUGCTC", "KR47ZD_PUGCTHT", "KR47ZD_PUGENTHM", "KR47ZD_PUGHCAPMCV", "KR47ZD_PUGVISC" };
            IntPtr[] found = new IntPtr[names.Length];
            bool windows = Path.DirectorySeparatorChar == '\\';
            IntPtr handle = windows ? LoadLibraryW("tolmarex.dll") : dlopen("libtolmarex.so.1", 2 /* RTLD_NOW */);
            if (handle == IntPtr.Zero) throw new DllNotFoundException("tolmarex: the library cannot be loaded by its file name");
            for (int k = 0; k < names.Length; ++k)
            {
                found[k] = windows ? GetProcAddress(handle, names[k]) : dlsym(handle, names[k]);
                if (found[k] == IntPtr.Zero) throw new EntryPointNotFoundException("tolmarex exports no " + names[k]);
            }
            return found;
        }

        [DllImport("libdl.so.2", CallingConvention = CallingConvention.Cdecl)]
        private static extern IntPtr dlopen(string file, int mode);

        [DllImport("libdl.so.2", CallingConvention = CallingConvention.Cdecl)]
        private static extern IntPtr dlsym(IntPtr handle, string name);

        [DllImport("kernel32", CharSet = CharSet.Unicode, ExactSpelling = true)]
        private static extern IntPtr LoadLibraryW(string file);

        [DllImport("kernel32", CharSet = CharSet.Ansi, ExactSpelling = true)]
        private static extern IntPtr GetProcAddress(IntPtr module, string name);
    }

    // The routines with typed arguments and checked values, by the rules of
    // bindings/argument_cases.txt: one to four mole fractions, finite and not negative; a finite,
    // positive temperature in K; three finite concentrations, negative ones included.  Results in
    // g/mol, kJ/(mol K), kJ/mol, Pa s and the unit of KF times that of the concentrations.
    //
    // One point allocates nothing: each thread has its own blocks, pinned once.  Arrays of points
    // go to tolmarex_arrays in one call: many temperatures for one mixture, one temperature for a
    // mixture per row of x, or a temperature per row, each also into the caller's own result.
    public static class Mixture
    {
        private const int MolarMassRoutine = 0, ReactionRoutine = 1, ConstantBlockRoutine = 2,
                          EnthalpyRoutine = 3, HeatCapacityRoutine = 4, ViscosityRoutine = 5;

        // The largest constant block asked for: 10 000 000 values, 80 MB, as in every binding.
        public const int MostConstantSlots = 10000000;

        private static readonly long[] PropertyPositions = { 1, 2, 3 };
        private static readonly long[] ReactionSizes = { 4, 1 };
        private static readonly long[] ReactionOutputs = { 1, 5 };


        public static double MeanMolarMass(double[] x)
        {
            return One(MolarMassRoutine, 0.0, x);
        }

        public static double HeatCapacity(double t, double[] x)
        {
            Temperature(t, "t");
            return One(HeatCapacityRoutine, t, x);
        }

        public static double Enthalpy(double t, double[] x)
        {
            Temperature(t, "t");
            return One(EnthalpyRoutine, t, x);
        }

        public static double Viscosity(double t, double[] x)
        {
            Temperature(t, "t");
            return One(ViscosityRoutine, t, x);
        }

        // Many at once: a result per temperature for one mixture, per row of x for one
        // temperature, or per pair of a temperature and a row.  Each form also writes into an
        // array of the caller's, `result`, one value per point: a host that calls again and
        // again keeps one array, where a new array of a million values costs the runtime more
        // than the routine.
        public static double[] MeanMolarMass(double[,] x) { return Many(MolarMassRoutine, null, x, null); }
        public static double[] HeatCapacity(double[] t, double[] x) { return Many(HeatCapacityRoutine, t, x, null); }
        public static double[] HeatCapacity(double t, double[,] x) { return Many(HeatCapacityRoutine, new[] { t }, x, null); }
        public static double[] HeatCapacity(double[] t, double[,] x) { return Many(HeatCapacityRoutine, t, x, null); }
        public static double[] Enthalpy(double[] t, double[] x) { return Many(EnthalpyRoutine, t, x, null); }
        public static double[] Enthalpy(double t, double[,] x) { return Many(EnthalpyRoutine, new[] { t }, x, null); }
        public static double[] Enthalpy(double[] t, double[,] x) { return Many(EnthalpyRoutine, t, x, null); }
        public static double[] Viscosity(double[] t, double[] x) { return Many(ViscosityRoutine, t, x, null); }
        public static double[] Viscosity(double t, double[,] x) { return Many(ViscosityRoutine, new[] { t }, x, null); }
        public static double[] Viscosity(double[] t, double[,] x) { return Many(ViscosityRoutine, t, x, null); }
        public static void MeanMolarMass(double[,] x, double[] result) { Many(MolarMassRoutine, null, x, Result(result)); }
        public static void HeatCapacity(double[] t, double[] x, double[] result) { Many(HeatCapacityRoutine, t, x, Result(result)); }
        public static void HeatCapacity(double t, double[,] x, double[] result) { Many(HeatCapacityRoutine, new[] { t }, x, Result(result)); }
        public static void HeatCapacity(double[] t, double[,] x, double[] result) { Many(HeatCapacityRoutine, t, x, Result(result)); }
        public static void Enthalpy(double[] t, double[] x, double[] result) { Many(EnthalpyRoutine, t, x, Result(result)); }
        public static void Enthalpy(double t, double[,] x, double[] result) { Many(EnthalpyRoutine, new[] { t }, x, Result(result)); }
        public static void Enthalpy(double[] t, double[,] x, double[] result) { Many(EnthalpyRoutine, t, x, Result(result)); }
        public static void Viscosity(double[] t, double[] x, double[] result) { Many(ViscosityRoutine, t, x, Result(result)); }
        public static void Viscosity(double t, double[,] x, double[] result) { Many(ViscosityRoutine, new[] { t }, x, Result(result)); }
        public static void Viscosity(double[] t, double[,] x, double[] result) { Many(ViscosityRoutine, t, x, Result(result)); }

        private static double[] Result(double[] result)
        {
            if (result == null) throw new ArgumentNullException("result");
            return result;
        }

        // The caller's array where it has one value per point, else a new one.
        private static double[] Output(double[] result, int points)
        {
            if (result == null) return new double[points];
            if (result.Length != points) throw new ArgumentException("result holds " + result.Length + " values for " + points + " points", "result");
            return result;
        }

        // The net rate, and in `source` the four source terms -r, r, 3r, 0 r.
        public static double Reaction(double[] c, out double[] source)
        {
            if (c == null) throw new ArgumentNullException("c");
            if (c.Length != 3) throw new ArgumentException("three concentrations c1, c2, c3 are needed, not " + c.Length, "c");
            foreach (double v in c) Finite(v, "c");
            Scratch b = Blocks();
            double[] xs = b.X, y = b.Y;
            xs[2] = c[0];
            xs[3] = c[1];
            xs[4] = c[2];
            long nc = 4;
            NativeMethods.PUGCTC(xs, ref nc, y, ReactionSizes, PropertyPositions, ReactionOutputs, IntPtr.Zero);
            source = new double[] { y[0], y[1], y[2], y[3] };
            return y[4];
        }

        // The rates of each row of c1, c2, c3, and in `source` a row of four source terms each.
        public static double[] Reaction(double[,] c, out double[,] source)
        {
            if (c == null) throw new ArgumentNullException("c");
            if (c.GetLength(1) != 3) throw new ArgumentException("three concentrations c1, c2, c3 are needed in each row, not " + c.GetLength(1), "c");
            int rows = c.GetLength(0);
            long bad = rows > 0 ? Arrays.FirstOutside(c, 3L * rows, 1, double.NegativeInfinity, 0) : 0;
            if (bad < 3L * rows)
                throw new ArgumentOutOfRangeException("c", "values must be finite: row " + bad / 3 + " has " + c[bad / 3, bad % 3]);
            double[] rate = new double[rows];
            source = new double[rows, 4];
            if (rows > 0) Arrays.Reaction(Arrays.Address(ReactionRoutine), c, 3, rate, source, rows);
            return rate;
        }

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


        // One call: X holds the temperature at 1, the second block (not read) at 2, the fractions
        // from 3.
        [ThreadStatic] private static Scratch scratch;

        // This thread's blocks for a single call.
        private static Scratch Blocks()
        {
            return scratch ?? (scratch = new Scratch());
        }

        private static double One(int routine, double t, double[] x)
        {
            Fractions(x, "x");
            Scratch b = Blocks();
            b.X[0] = t;
            for (int j = 0; j < x.Length; ++j) b.X[2 + j] = x[j];
            b.Integers[0] = x.Length;
            switch (routine)
            {
                case MolarMassRoutine: Raw.PUAVMOLW(b.XAddress, b.NC, b.YAddress, b.One, b.CompositionPositions, b.One, IntPtr.Zero); break;
                case EnthalpyRoutine: Raw.PUGENTHM(b.XAddress, b.NC, b.YAddress, b.One, b.PropertyPositions, b.One, IntPtr.Zero); break;
                case HeatCapacityRoutine: Raw.PUGHCAPMCV(b.XAddress, b.NC, b.YAddress, b.One, b.PropertyPositions, b.One, IntPtr.Zero); break;
                default: Raw.PUGVISC(b.XAddress, b.NC, b.YAddress, b.One, b.PropertyPositions, b.One, IntPtr.Zero); break;
            }
            return b.Y[0];
        }

        private static double[] Many(int routine, double[] t, double[] x, double[] result)
        {
            Temperatures(t);
            Fractions(x, "x");
            double[] y = Output(result, t.Length);
            if (t.Length > 0) Arrays.Property(Arrays.Address(routine), 0, t, 1, x, 0, x.Length, y, t.Length);
            return y;
        }

        private static double[] Many(int routine, double[] t, double[,] x, double[] result)
        {
            if (x == null) throw new ArgumentNullException("x");
            int rows = x.GetLength(0), nc = x.GetLength(1);
            if (nc < 1 || nc > 4) throw new ArgumentException("one to four mole fractions are needed in each row, not " + nc, "x");
            // Checked in C, over the whole array at once: a managed loop costs more than the call.
            long bad = rows > 0 ? Arrays.FirstOutside(x, (long)rows * nc, 1, 0.0, 0) : 0;
            if (bad < (long)rows * nc)
                throw new ArgumentOutOfRangeException("x", "a mole fraction must be finite and not negative: row " + bad / nc + " has " + x[bad / nc, bad % nc]);
            if (t != null)
            {
                Temperatures(t);
                if (t.Length != 1 && t.Length != rows)
                    throw new ArgumentException(t.Length + " temperatures for " + rows + " mixtures: give one temperature, or one per row", "t");
            }
            double[] y = Output(result, rows);
            if (rows > 0)
            {
                Arrays.Property(Arrays.Address(routine), routine == MolarMassRoutine ? 1 : 0, t ?? new double[1],
                                t != null && t.Length > 1 ? 1 : 0, x, nc, nc, y, rows);
            }
            return y;
        }

        private static void Temperature(double t, string name)
        {
            Finite(t, name);
            if (t <= 0.0) throw new ArgumentOutOfRangeException(name, "temperatures are in K and must be positive");
        }

        private static void Temperatures(double[] t)
        {
            if (t == null) throw new ArgumentNullException("t");
            long k = t.Length > 0 ? Arrays.FirstOutside(t, t.Length, 1, 0.0, 1) : 0;
            if (k < t.Length)
                throw new ArgumentOutOfRangeException("t", "temperatures are in K and must be finite and positive: temperature " + k + " is " + t[k]);
        }

        private static void Fractions(double[] x, string name)
        {
            if (x == null) throw new ArgumentNullException(name);
            if (x.Length < 1 || x.Length > 4) throw new ArgumentException("one to four mole fractions are needed, not " + x.Length, name);
            for (int k = 0; k < x.Length; ++k)
            {
                Finite(x[k], name);
                if (x[k] < 0.0) throw new ArgumentOutOfRangeException(name, "a mole fraction cannot be negative");
            }
        }

        private static void Finite(double v, string name)
        {
            if (double.IsNaN(v) || double.IsInfinity(v)) throw new ArgumentOutOfRangeException(name, "values must be finite");
        }
    }
}
