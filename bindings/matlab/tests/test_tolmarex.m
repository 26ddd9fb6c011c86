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
  [failures, checks] = compare("mean_molar_mass, the Python package's name", ...
                               tolmarex("mean_molar_mass", [x; 1 0 0 0]).', ...
                               tolmarex("molar_mass", [x; 1 0 0 0]).', failures, checks);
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
    "tolmarex:badArgument", @() tolmarex("viscosity");
    "tolmarex:badArgument", @() tolmarex("molar_mass");
    "tolmarex:badArgument", @() tolmarex("mean_molar_mass");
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

% Every case of the table whose MEX column is not "-": "ok" gives one result per point, as the
% shape rules pair them, "kind" raises tolmarex:badArgument and "value" tolmarex:badValue.
function [failures, checks] = argument_cases(cases_file, failures, checks)
  expected_identifier = struct("ok", "", "kind", "tolmarex:badArgument", ...
                               "value", "tolmarex:badValue");
  feed = [0.25 0.05 0.6 0.1];
  % The mex column is the one that the heading line "# ARGUMENT VALUE ... WHY" names mex.
  lines = strsplit(fileread(cases_file), "\n");
  column = 0;
  columns = 0;
  for k = 1:numel(lines)
    f = regexp(strtrim(lines{k}), '\s+', 'split');
    if strncmp(lines{k}, "# ARGUMENT", 10) && numel(f) > 3 && strcmp(f{3}, "VALUE") ...
       && strcmp(f{end}, "WHY")
      column = find(strcmp(f, "mex"), 1) - 1;
      columns = numel(f) - 2;
      continue;
    end
    if isempty(f{1}) || f{1}(1) == "#"
      continue;
    end
    if isempty(column) || column < 3
      error("tolmarex:test", "%s: no heading line that names a mex column", cases_file);
    end
    if numel(f) < columns || strcmp(f{column}, "-")
      continue;
    end
    verdict = f{column};
    % Each call gives its outputs in a cell; widths holds the columns of each, which has one row
    % per point.  The constant block's size is no point, so its shape is not checked here.
    widths = 1;
    switch f{1}
      case "temperature"
        value = case_value(f{2});
        calls = {@() {tolmarex("heat_capacity", value, feed)}, ...
                 @() {tolmarex("enthalpy", value, feed)}, @() {tolmarex("viscosity", value, feed)}};
      case "fractions"
        value = case_value(f{2});
        calls = {@() {tolmarex("molar_mass", value)}, @() {tolmarex("heat_capacity", 650, value)}};
      case "concentrations"
        value = case_value(f{2});
        calls = {@() two_outputs(@() tolmarex("reaction", value))};
        widths = [1 4];
      case "points"
        [t, x] = points_value(f{2});
        calls = {@() {tolmarex("heat_capacity", t, x)}, @() {tolmarex("enthalpy", t, x)}, ...
                 @() {tolmarex("viscosity", t, x)}};
      otherwise
        value = case_value(f{2});
        calls = {@() {tolmarex("constant_block", value)}};
        widths = [];
    end
    for j = 1:numel(calls)
      checks += 1;
      got = "";
      outputs = {};
      try
        outputs = calls{j}();
      catch err
        got = err.identifier;
      end
      if !strcmp(got, expected_identifier.(verdict))
        printf("%s %s, call %d: '%s', expected %s\n", f{1}, f{2}, j, got, verdict);
        failures += 1;
      elseif strcmp(verdict, "ok")
        for o = 1:numel(widths)
          expected_size = [expected_results(f{1}, f{2}), widths(o)];
          if !isequal(size(outputs{o}), expected_size)
            printf("%s %s, call %d, output %d: %s, expected %s\n", f{1}, f{2}, j, o, ...
                   mat2str(size(outputs{o})), mat2str(expected_size));
            failures += 1;
          end
        end
      end
    end
  end
end

% The kind before ':' of a value as the table writes it ("" for plain numbers), and the rest.
function [kind, rest] = kind_and_body(text)
  [kind, rest] = strtok(text, ":");
  if isempty(rest)
    kind = "";
    rest = text;
  else
    rest = rest(2:end);
  end
end

% The number of columns of an empty 2-D array as the table writes it: 4 for "[0x4]"; [] for
% any other value.
function n = empty_rows(text)
  n = [];
  digits = regexp(text, '^\[0x(\d+)\]$', 'tokens', 'once');
  if !isempty(digits)
    n = str2double(digits{1});
  end
end

% The temperatures and the fractions of a points value: "300,450|[0x4]" is [300 450] and
% zeros(0, 4).
function [t, x] = points_value(text)
  parts = strsplit(text, "|");
  if numel(parts) != 2
    error("test:table", "%s is not TEMPERATURES|FRACTIONS", text);
  end
  t = case_value(parts{1});
  x = case_value(parts{2});
end

% How many points a plain value gives: NaN for a single one (a number, or one row where
% single_rows), else the length of the vector or the number of rows.
function n = point_count(text, single_rows)
  if strcmp(text, "[]") || !isempty(empty_rows(text))
    n = 0;
  elseif any(text == ";")
    n = sum(text == ";") + 1;
  elseif !any(text == ",") || single_rows
    n = NaN;
  else
    n = sum(text == ",") + 1;
  end
end

% How many results an accepted case gives, as the shape rules pair its points, by the rule of
% results() in tests/argument_cases.py: 1 where that gives a single result.
function n = expected_results(argument, text)
  [~, body] = kind_and_body(text);
  if strcmp(argument, "points")
    parts = strsplit(body, "|");
    temperatures = point_count(parts{1}, false);
    fractions = point_count(parts{2}, true);
    if isnan(temperatures)
      n = fractions;
    elseif isnan(fractions)
      n = temperatures;
    elseif temperatures == 0 || fractions == 0
      n = 0;
    else
      n = max(temperatures, fractions);
    end
  else
    n = point_count(body, !strcmp(argument, "temperature"));
  end
  if isnan(n)
    n = 1;
  end
end

% A value as the table writes it: numbers in rows separated by ';', [] for none, [0xN] for an
% empty array of 0 rows of N, or a kind before ':'.
function value = case_value(text)
  [kind, rest] = kind_and_body(text);
  if strcmp(rest, "[]")
    numbers = [];
  elseif !isempty(empty_rows(rest))
    numbers = zeros(0, empty_rows(rest));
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

function outputs = two_outputs(call)
  [rate, source] = call();
  outputs = {rate, source};
end
