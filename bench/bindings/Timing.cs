// SPDX-License-Identifier: MIT
// The C# binding timed against what a C# user writes by hand from docs/model.md: a loop over the
// points with Math.Pow.  For 1, 10^3 and 10^6 points, prints one line per path:
//   dotnet ROUTINE POINTS PATH NS-PER-POINT
// after checking that every path gives the library's bits.  The constants come in as arguments,
// from reference/reference_values.py, in the order CPA CPB CPC CPD VISB VISTO (four each).
//   mono Timing.exe C1 ... C24
using System;
using System.Diagnostics;
using Tolmarex;

public static class Timing
{
    private static double[] cpa, cpb, cpc, cpd, visb, visto;

    private static double[] HeatCapacityByHand(double[] t, double[] x)
    {
        double[] y = new double[t.Length];
        for (int k = 0; k < t.Length; ++k)
        {
            double s = 0.0;
            for (int i = 0; i < 4; ++i) s = s + x[i] * (((cpd[i] * t[k] + cpc[i]) * t[k] + cpb[i]) * t[k] + cpa[i]);
            y[k] = s * 0.001;
        }
        return y;
    }

    private static double[] ViscosityByHand(double[] t, double[] x)
    {
        double[] y = new double[t.Length];
        for (int k = 0; k < t.Length; ++k)
        {
            double inverse = 1.0 / t[k], s = 0.0;
            for (int i = 0; i < 4; ++i) s = s + x[i] * Math.Pow(10.0, (inverse - 1.0 / visto[i]) * visb[i]);
            y[k] = 0.001 * s;
        }
        return y;
    }

    private static double[] OneByOne(Func<double, double[], double> routine, double[] t, double[] x)
    {
        double[] y = new double[t.Length];
        for (int k = 0; k < t.Length; ++k) y[k] = routine(t[k], x);
        return y;
    }

    // The median of five timed runs, each repeated up to 20 000 points, in ns per point.
    private static double Time(Func<double[]> run, int points)
    {
        double[] times = new double[5];
        int repeat = Math.Max(1, 20000 / points);
        run();
        for (int r = 0; r < times.Length; ++r)
        {
            Stopwatch watch = Stopwatch.StartNew();
            for (int k = 0; k < repeat; ++k) run();
            times[r] = watch.Elapsed.TotalMilliseconds * 1e6 / ((double)points * repeat);
        }
        Array.Sort(times);
        return times[times.Length / 2];
    }

    private static bool Same(double[] a, double[] b)
    {
        for (int k = 0; k < a.Length; ++k)
            if (BitConverter.DoubleToInt64Bits(a[k]) != BitConverter.DoubleToInt64Bits(b[k])) return false;
        return true;
    }

    public static int Main(string[] args)
    {
        double[] c = Array.ConvertAll(args, v => double.Parse(v, System.Globalization.CultureInfo.InvariantCulture));
        cpa = new[] { c[0], c[1], c[2], c[3] }; cpb = new[] { c[4], c[5], c[6], c[7] };
        cpc = new[] { c[8], c[9], c[10], c[11] }; cpd = new[] { c[12], c[13], c[14], c[15] };
        visb = new[] { c[16], c[17], c[18], c[19] }; visto = new[] { c[20], c[21], c[22], c[23] };
        double[] x = { 0.25, 0.05, 0.6, 0.1 };
        int status = 0;
        Mixture.Threads = 1; // on the calling thread alone, as the loop by hand runs
        foreach (int points in new[] { 1, 1000, 1000000 })
        {
            double[] t = new double[points];
            for (int k = 0; k < points; ++k) t[k] = 300.0 + 500.0 * k / points;
            double[] result = new double[points];
            var paths = new[] {
                Tuple.Create("heat_capacity", "arrays", (Func<double[]>)(() => Mixture.HeatCapacity(t, x))),
                Tuple.Create("heat_capacity", "arrays_into_one_result", (Func<double[]>)(() => { Mixture.HeatCapacity(t, x, result); return result; })),
                Tuple.Create("heat_capacity", "one_by_one", (Func<double[]>)(() => OneByOne(Mixture.HeatCapacity, t, x))),
                Tuple.Create("heat_capacity", "by_hand", (Func<double[]>)(() => HeatCapacityByHand(t, x))),
                Tuple.Create("viscosity", "arrays", (Func<double[]>)(() => Mixture.Viscosity(t, x))),
                Tuple.Create("viscosity", "arrays_into_one_result", (Func<double[]>)(() => { Mixture.Viscosity(t, x, result); return result; })),
                Tuple.Create("viscosity", "one_by_one", (Func<double[]>)(() => OneByOne(Mixture.Viscosity, t, x))),
                Tuple.Create("viscosity", "by_hand", (Func<double[]>)(() => ViscosityByHand(t, x))),
            };
            foreach (var path in paths)
            {
                double[] expected = path.Item1 == "heat_capacity" ? Mixture.HeatCapacity(t, x) : Mixture.Viscosity(t, x);
                if (!Same(path.Item3(), expected))
                {
                    Console.Error.WriteLine("dotnet {0} {1}: not the library's bits", path.Item1, path.Item2);
                    status = 1;
                }
                Console.WriteLine("dotnet {0} {1} {2} {3:F2}", path.Item1, points, path.Item2, Time(path.Item3, points));
            }
        }
        return status;
    }
}
