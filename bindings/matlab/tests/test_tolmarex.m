% SPDX-License-Identifier: MIT
function test_tolmarex(bits_file, version, cases_file)
  % The MEX gateway against the reference bits that reference_values.py --bits writes, compared as
  % hexadecimal bit patterns so that nothing is lost in formatting, its version, its error
  % identifiers for bad arguments, and every MEX case of the table of argument cases.  Exits
  % with status 1 on any failure.
  failures = 0;
  checks = 0;
  lines = strsplit(fileread(bits_file), "\n");
  for k = 1:numel(lines)
    f = strsplit(strtrim(lines{k}), " ");
    if strcmp(f{1}, "property")
      nc = str2double(f{3});
      t = hex2num(f{2});
      if nc < 1 || nc > 4 || isnan(t)
        continue;  % the gateway takes one to four fractions and a temperature
      end
      x = cellfun(@hex2num, f(4:3 + nc));
      expected = cellfun(@hex2num, f(8:11));
      got = [tolmarex("molar_mass", x), tolmarex("heat_capacity", t, x), ...
             tolmarex("enthalpy", t, x), tolmarex("viscosity", t, x)];
      [failures, checks] = compare(lines{k}, got, expected, failures, checks);
    elseif strcmp(f{1}, "reaction")
      c = cellfun(@hex2num, f(2:4));
      [rate, source] = tolmarex("reaction", c);
      [failures, checks] = compare(lines{k}, [rate, source], cellfun(@hex2num, f(5:9)), ...
                                   failures, checks);
    end
  end

  % Many at once: a column of temperatures, and a mixture per row.
  x = [0.25 0.05 0.6 0.1];
  t = [300; 450; 800];
  many = tolmarex("viscosity", t, x);
  one_by_one = arrayfun(@(v) tolmarex("viscosity", v, x), t);
  [failures, checks] = compare("a column of temperatures", many.', one_by_one.', failures, checks);
  per_row = tolmarex("heat_capacity", 500, [x; 1 0 0 0]);
  [failures, checks] = compare("a mixture per row", per_row.', ...
                               [tolmarex("heat_capacity", 500, x), ...
                                tolmarex("heat_capacity", 500, [1 0 0 0])], failures, checks);
  [failures, checks] = compare("the constant block", tolmarex("constant_block", 2).', ...
                               [318.8 318.8], failures, checks);
  checks += 1;
  if !strcmp(tolmarex("version"), version)
    printf("version: '%s', expected '%s'\n", tolmarex("version"), version);
    failures += 1;
  end

  % Bad arguments: the identifier of each, and a message that names the gateway once.
  bad = {
    "tolmarex:badArgument", @() tolmarex("no_such_routine", 1);
    "tolmarex:badArgument", @() tolmarex(42);
    "tolmarex:badArgument", @() tolmarex("viscosity", "300", x);
    "tolmarex:badArgument", @() tolmarex("viscosity", 300);
    "tolmarex:badArgument", @() tolmarex("molar_mass", int32([1 0 0 0]));
    "tolmarex:badArgument", @() tolmarex("constant_block", [1 2]);
    "tolmarex:badValue", @() tolmarex("viscosity", 0, x);
    "tolmarex:badValue", @() tolmarex("viscosity", NaN, x);
    "tolmarex:badValue", @() tolmarex("heat_capacity", 300, [0.5 -0.5]);
    "tolmarex:badValue", @() tolmarex("molar_mass", [0.2 0.2 0.2 0.2 0.2]);
    "tolmarex:badValue", @() tolmarex("viscosity", [300; 400], [x; x; x]);
    "tolmarex:badValue", @() tolmarex("molar_mass", [0.25; 0.05; 0.6; 0.1]);
    "tolmarex:badValue", @() tolmarex("viscosity", [300 400; 500 600], x);
    "tolmarex:badValue", @() tolmarex("reaction", [1 0]);
    "tolmarex:badValue", @() tolmarex("reaction", [Inf 0 0]);
    "tolmarex:badValue", @() tolmarex("constant_block", -1);
    "tolmarex:badValue", @() tolmarex("constant_block", 2.5);
  };
  for k = 1:rows(bad)
    checks += 1;
    try
      bad{k, 2}();
      printf("%s: no error, expected %s\n", func2str(bad{k, 2}), bad{k, 1});
      failures += 1;
    catch err
      if !strcmp(err.identifier, bad{k, 1})
        printf("%s: %s, expected %s\n", func2str(bad{k, 2}), err.identifier, bad{k, 1});
        failures += 1;
      elseif numel(strfind(err.message, "tolmarex:")) > 1
        printf("%s: '%s' names the gateway more than once\n", func2str(bad{k, 2}), err.message);
        failures += 1;
      end
    end
  end

  [failures, checks] = argument_cases(cases_file, failures, checks);

  printf("octave: %d values and errors checked, %d differing\n", checks, failures);
  if failures > 0
    exit(1);
  end
end

function [failures, checks] = compare(what, got, expected, failures, checks)
  for k = 1:numel(expected)
    checks += 1;
    same = strcmp(num2hex(got(k)), num2hex(expected(k))) || (isnan(got(k)) && isnan(expected(k)));
    if !same
      printf("%s: value %d is %s, expected %s\n", what, k, num2hex(got(k)), num2hex(expected(k)));
      failures += 1;
    end
  end
end

% Every case of the table whose MEX column is not "-": "ok" gives a result, "kind" raises
% tolmarex:badArgument and "value" tolmarex:badValue.
function [failures, checks] = argument_cases(cases_file, failures, checks)
  expected_identifier = struct("ok", "", "kind", "tolmarex:badArgument", ...
                               "value", "tolmarex:badValue");
  feed = [0.25 0.05 0.6 0.1];
  lines = strsplit(fileread(cases_file), "\n");
  for k = 1:numel(lines)
    f = regexp(strtrim(lines{k}), '\s+', 'split');
    if numel(f) < 6 || f{1}(1) == "#" || strcmp(f{5}, "-")
      continue;
    end
    value = case_value(f{2});
    switch f{1}
      case "temperature"
        calls = {@() tolmarex("heat_capacity", value, feed), ...
                 @() tolmarex("enthalpy", value, feed), @() tolmarex("viscosity", value, feed)};
      case "fractions"
        calls = {@() tolmarex("molar_mass", value), @() tolmarex("heat_capacity", 650, value)};
      case "concentrations"
        calls = {@() two_outputs(@() tolmarex("reaction", value))};
      otherwise
        calls = {@() tolmarex("constant_block", value)};
    end
    for j = 1:numel(calls)
      checks += 1;
      got = "";
      try
        calls{j}();
      catch err
        got = err.identifier;
      end
      if !strcmp(got, expected_identifier.(f{5}))
        printf("%s %s, call %d: '%s', expected %s\n", f{1}, f{2}, j, got, f{5});
        failures += 1;
      end
    end
  end
end

% A value as the table writes it: numbers in rows separated by ';', [] for none, or a kind
% before ':'.
function value = case_value(text)
  [kind, rest] = strtok(text, ":");
  if isempty(rest)
    kind = "";
    rest = text;
  else
    rest = rest(2:end);
  end
  if strcmp(rest, "[]")
    numbers = [];
  elseif !strcmp(kind, "text")
    rows = strsplit(rest, ";");
    numbers = cell2mat(cellfun(@(row) str2double(strsplit(row, ",")), rows.', ...
                               "UniformOutput", false));
  end
  switch kind
    case ""
      value = numbers;
    case "text"
      value = rest;
    case "bool"
      value = logical(numbers);
    case "int"
      value = int32(numbers);
    case "single"
      value = single(numbers);
    case "complex"
      value = complex(numbers, 1);
    otherwise
      error("test:table", "no Octave form for %s", text);
  end
end

function two_outputs(call)
  [rate, source] = call();
end
