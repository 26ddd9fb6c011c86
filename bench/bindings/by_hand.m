% SPDX-License-Identifier: MIT
function [cp, h, mu] = by_hand(t, x, C)
  % The formulas of docs/model.md as an Octave or MATLAB user writes them by hand, over whole
  % arrays: what the MEX gateway is timed against.  t is a column of temperatures, x one row of
  % four fractions, C the constants (fields CPA, CPB, CPC, CPD, VISB, VISTO).  Each is the
  % library's evaluation order, so the results are its bits.
  s = 0;
  for i = 1:4
    s = s + x(i) * (((C.CPD(i) * t + C.CPC(i)) .* t + C.CPB(i)) .* t + C.CPA(i));
  end
  cp = s * 0.001;
  h = (s * 0.001) .* (t - 273.15);
  inverse_t = 1 ./ t;
  s = 0;
  for i = 1:4
    s = s + x(i) * 10 .^ ((inverse_t - 1 / C.VISTO(i)) * C.VISB(i));
  end
  mu = 0.001 * s;
end
