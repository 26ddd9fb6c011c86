% SPDX-License-Identifier: MIT
function status = timing(C)
  % The MEX gateway timed against by_hand.m, for 1, 10^3 and 10^6 points, one line per path:
  %   octave ROUTINE POINTS PATH NS-PER-POINT
  % after checking that both give the same bits.  C holds the constants (see by_hand.m).
  status = 0;
  x = [0.25 0.05 0.6 0.1];
  for points = [1 1000 1000000]
    t = 300 + 500 * (0:points - 1)' / points;
    [cp, h, mu] = by_hand(t, x, C);
    got = {tolmarex("heat_capacity", t, x), tolmarex("enthalpy", t, x), tolmarex("viscosity", t, x)};
    names = {"heat_capacity", "enthalpy", "viscosity"};
    mine = {cp, h, mu};
    for k = 1:3
      if any(typecast(got{k}(:), "uint64") != typecast(mine{k}(:), "uint64"))
        printf("octave %s: by_hand.m does not give the library's bits\n", names{k});
        status = 1;
      end
      printf("octave %s %d mex %.2f\n", names{k}, points, median_time(@() tolmarex(names{k}, t, x), points));
    end
    printf("octave heat_capacity %d by_hand %.2f\n", points, median_time(@() by_hand(t, x, C), points));
  end
end

function ns = median_time(run, points)
  % The median of five runs, each repeated up to 20 000 points.
  run();
  repeat = max(1, floor(20000 / points));
  times = zeros(1, 5);
  for r = 1:5
    start = tic;
    for k = 1:repeat
      run();
    end
    times(r) = toc(start) * 1e9 / (points * repeat);
  end
  ns = median(times);
end
