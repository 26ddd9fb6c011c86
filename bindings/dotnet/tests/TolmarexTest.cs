// SPDX-License-Identifier: MIT
// The C# binding against the reference bits: every case of the reference table, read from the
// bit patterns that reference_values.py --bits writes, through the P/Invoke declarations and,
// where its rules allow, through the typed wrapper; then every C# case of the table of argument
// cases.  Exit status 0 if every value has the same bits (the viscosity within ALLOWED ulp, the
// argument after the file) and every case is accepted or refused as the table says.
//   mono TolmarexTest.exe BITS-FILE ALLOWED ARGUMENT-CASES [runtime-only]
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using Tolmarex;

public static class TolmarexTest
{
    private static int failures = 0;
    private static int checks = 0;

    private static double Value(string hex)
    {
        return BitConverter.Int64BitsToDouble(long.Parse(hex, NumberStyles.HexNumber));
    }

    private static void Expect(string what, double got, double expected, long ulps)
    {
        ++checks;
        long a = BitConverter.DoubleToInt64Bits(got), b = BitConverter.DoubleToInt64Bits(expected);
        bool same = a == b || (double.IsNaN(got) && double.IsNaN(expected)) ||
                    (ulps > 0 && Math.Sign(a) == Math.Sign(b) && Math.Abs(a - b) <= ulps);
        if (!same)
        {
            ++failures;
            Console.Error.WriteLine("{0}: {1:x16}, expected {2:x16}", what, a, b);
        }
    }

    public static int Main(string[] args)
    {
        long allowed = long.Parse(args[1], CultureInfo.InvariantCulture);
        foreach (string line in File.ReadAllLines(args[0]))
        {
            string[] f = line.Split(' ');
            if (f[0] == "property")
            {
                double t = Value(f[1]);
                long nc = long.Parse(f[2], CultureInfo.InvariantCulture);
                double[] x = { Value(f[3]), Value(f[4]), Value(f[5]), Value(f[6]) };
                Property(line, t, nc, x, Value(f[7]), Value(f[8]), Value(f[9]), Value(f[10]), allowed);
            }
            else if (f[0] == "reaction")
            {
                double[] c = { Value(f[1]), Value(f[2]), Value(f[3]) };
                double[] source;
                double rate = Mixture.Reaction(c, out source);
                Expect(line + ": rate", rate, Value(f[4]), 0);
                for (int i = 0; i < 4; ++i) Expect(line + ": source term", source[i], Value(f[5 + i]), 0);
            }
        }
        double[] block = Mixture.ConstantBlock(3);
        Expect("constant block", block.Length == 3 ? block[2] : 0.0, 318.8, 0);
        // Without tolmarex_arrays, as the runtime package alone installs the library, everything
        // but the array overloads.
        bool runtimeOnly = args.Length > 3 && args[3] == "runtime-only";
        if (!runtimeOnly) ArrayOverloads();
        OnePointAllocatesNothing();
        int cases = ArgumentCases(args[2]);
        Console.WriteLine("dotnet: {0} values checked, {1} argument cases, {2} differing", checks, cases, failures);
        return failures == 0 ? 0 : 1;
    }

    // The array overloads, through tolmarex_arrays, against one call per point.
    private static void ArrayOverloads()
    {
        Random random = new Random(20261222);
        const int n = 50;
        double[] t = new double[n];
        double[,] rows = new double[n, 4], c = new double[n, 3];
        for (int k = 0; k < n; ++k)
        {
            t[k] = 200.0 + 1800.0 * random.NextDouble();
            for (int j = 0; j < 4; ++j) rows[k, j] = random.NextDouble();
            for (int j = 0; j < 3; ++j) c[k, j] = 2.0 * random.NextDouble() - 0.5;
        }
        double[] feed = { 0.25, 0.05, 0.6, 0.1 };
        double[] heat = Mixture.HeatCapacity(t, feed), enthalpy = Mixture.Enthalpy(650.0, rows),
                 viscosity = Mixture.Viscosity(t, rows), molar = Mixture.MeanMolarMass(rows);
        double[,] sources;
        double[] rates = Mixture.Reaction(c, out sources);
        for (int k = 0; k < n; ++k)
        {
            double[] row = { rows[k, 0], rows[k, 1], rows[k, 2], rows[k, 3] };
            Expect("HeatCapacity(t[], x) " + k, heat[k], Mixture.HeatCapacity(t[k], feed), 0);
            Expect("Enthalpy(t, x[,]) " + k, enthalpy[k], Mixture.Enthalpy(650.0, row), 0);
            Expect("Viscosity(t[], x[,]) " + k, viscosity[k], Mixture.Viscosity(t[k], row), 0);
            Expect("MeanMolarMass(x[,]) " + k, molar[k], Mixture.MeanMolarMass(row), 0);
            double[] source;
            double rate = Mixture.Reaction(new[] { c[k, 0], c[k, 1], c[k, 2] }, out source);
            Expect("Reaction(c[,]) " + k, rates[k], rate, 0);
            for (int j = 0; j < 4; ++j) Expect("Reaction(c[,]) source " + k, sources[k, j], source[j], 0);
        }
        double[] into = new double[n];
        Mixture.Viscosity(t, rows, into);
        for (int k = 0; k < n; ++k) Expect("Viscosity(t[], x[,], result) " + k, into[k], viscosity[k], 0);
        bool refused = false;
        try { Mixture.Viscosity(new double[] { 300.0, 400.0 }, rows); }
        catch (ArgumentException) { refused = true; }
        Expect("two temperatures for 50 mixtures are refused", refused ? 1.0 : 0.0, 1.0, 0);
    }

    // One point, after the first on this thread, allocates nothing on the managed heap.
    private static void OnePointAllocatesNothing()
    {
        double[] feed = { 0.25, 0.05, 0.6, 0.1 };
        double sum = Mixture.HeatCapacity(650.0, feed) + Mixture.Viscosity(650.0, feed) +
                     Mixture.Enthalpy(650.0, feed) + Mixture.MeanMolarMass(feed);
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int k = 0; k < 1000; ++k)
        {
            sum += Mixture.HeatCapacity(650.0, feed) + Mixture.Viscosity(650.0, feed) +
                   Mixture.Enthalpy(650.0, feed) + Mixture.MeanMolarMass(feed);
        }
        long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        Expect("bytes allocated by 4000 single points", allocated, 0.0, 0);
        if (double.IsNaN(sum)) Console.WriteLine("unexpected NaN");
    }

    // One number as the table writes it: nan, inf and -inf included.
    private static double Number(string text)
    {
        switch (text)
        {
            case "nan": return double.NaN;
            case "inf": return double.PositiveInfinity;
            case "-inf": return double.NegativeInfinity;
            default: return double.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
        }
    }

    // A row of numbers, "1,2,3", or "[]" for none.
    private static double[] Row(string text)
    {
        if (text == "[]") return new double[0];
        return Array.ConvertAll(text.Split(','), Number);
    }

    // The call a case makes: its argument given the value, the others the feed at 650 K.
    private static Action Call(string argument, string value)
    {
        double[] feed = { 0.25, 0.05, 0.6, 0.1 };
        bool isNull = value == "null";
        string number = value.StartsWith("int:") ? value.Substring(4) : value;
        switch (argument)
        {
            case "temperature":
                return () =>
                {
                    double t = Number(number);
                    Mixture.HeatCapacity(t, feed);
                    Mixture.Enthalpy(t, feed);
                    Mixture.Viscosity(t, feed);
                };
            case "fractions":
                return () =>
                {
                    double[] x = isNull ? null : Row(value);
                    Mixture.MeanMolarMass(x);
                    Mixture.HeatCapacity(650.0, x);
                };
            case "concentrations":
                return () =>
                {
                    double[] source;
                    Mixture.Reaction(isNull ? null : Row(value), out source);
                };
            default:
                return () => Mixture.ConstantBlock(int.Parse(number, CultureInfo.InvariantCulture));
        }
    }

    // Every case of the table whose C# column is not "-": "ok" returns, "kind" throws
    // ArgumentNullException, "value" another ArgumentException.
    private static int ArgumentCases(string table)
    {
        int cases = 0;
        foreach (string line in File.ReadAllLines(table))
        {
            string[] f = line.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries);
            if (f.Length < 6 || f[0].StartsWith("#") || f[3] == "-") continue;
            ++cases;
            string verdict = f[3], got;
            try
            {
                Call(f[0], f[1])();
                got = "ok";
            }
            catch (ArgumentNullException)
            {
                got = "kind";
            }
            catch (ArgumentException)
            {
                got = "value";
            }
            if (got != verdict)
            {
                ++failures;
                Console.Error.WriteLine("{0} {1}: {2}, expected {3}", f[0], f[1], got, verdict);
            }
        }
        return cases;
    }

    // The raw routines with NC as given, and the wrapper where NC is 1 to 4.
    private static void Property(string line, double t, long nc, double[] x, double mm, double hc,
                                 double h, double mu, long allowed)
    {
        double[] xs = { t, 0.0, x[0], x[1], x[2], x[3] };
        long[] ix = { 1, 2, 3 }, iy = { 1 };
        double[] y = new double[1];
        long n = nc;
        NativeMethods.PUAVMOLW(new double[] { x[0], x[1], x[2], x[3] }, ref n, y, null, new long[] { 1 }, iy, IntPtr.Zero);
        Expect(line + ": molar mass", y[0], mm, 0);
        NativeMethods.PUGHCAPMCV(xs, ref n, y, null, ix, iy, IntPtr.Zero);
        Expect(line + ": heat capacity", y[0], hc, 0);
        NativeMethods.PUGENTHM(xs, ref n, y, null, ix, iy, IntPtr.Zero);
        Expect(line + ": enthalpy", y[0], h, 0);
        NativeMethods.PUGVISC(xs, ref n, y, null, ix, iy, IntPtr.Zero);
        Expect(line + ": viscosity", y[0], mu, allowed);
        if (nc >= 1 && nc <= 4 && !double.IsNaN(t))
        {
            double[] fractions = new double[nc];
            Array.Copy(x, fractions, nc);
            Expect(line + ": MeanMolarMass", Mixture.MeanMolarMass(fractions), mm, 0);
            Expect(line + ": HeatCapacity", Mixture.HeatCapacity(t, fractions), hc, 0);
            Expect(line + ": Enthalpy", Mixture.Enthalpy(t, fractions), h, 0);
            Expect(line + ": Viscosity", Mixture.Viscosity(t, fractions), mu, allowed);
        }
    }
}
