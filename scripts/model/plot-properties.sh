#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: scripts/model/plot-properties.sh [PROBE]
#
# Plots heat capacity, enthalpy and viscosity of the default mixture of PROBE (default
# build/linux/tolmarex-probe) against temperature, into docs/properties.png.  Needs gnuplot.
set -euo pipefail
. "$(dirname "$0")/../usage.sh"
usage_options -- "$@"
if (($# > 1)); then usage_error "one PROBE only"; fi
cd "$(dirname "$0")/../.."
probe=${1:-build/linux/tolmarex-probe}
data=$(mktemp)
trap 'rm -f "$data"' EXIT
"$probe" --csv --t 275:1000:5 > "$data"

gnuplot <<GNUPLOT
set terminal pngcairo size 1200,420 font "sans,10"
set output "docs/properties.png"
set datafile separator ","
set key noautotitle
set grid
set xlabel "T [K]"
set multiplot layout 1,3 title "Default mixture: 0.25 methylcyclohexane, 0.05 toluene, 0.6 hydrogen, 0.1 nitrogen"
set title "Heat capacity"
set ylabel "Cp [kJ/(mol K)]"
plot "$data" every ::1 using 1:3 with lines lw 2
set title "Enthalpy relative to 273.15 K"
set ylabel "H [kJ/mol]"
plot "$data" every ::1 using 1:4 with lines lw 2
set title "Viscosity"
set ylabel "mu [Pa s]"
set format y "%.0e"
set logscale y
plot "$data" every ::1 using 1:5 with lines lw 2
unset multiplot
GNUPLOT
echo "wrote docs/properties.png"
