// SPDX-License-Identifier: MIT
// tolmarex-probe: loads a tolmarex library file exactly as a simulation host does and shows what it
// computes, or checks it against built-in reference results.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "command_line.h"
#include "dynamic_library.h"
#include "library_check.h"
#include "library_file.h"
#include "routines.h"
#include "text_output.h"
#include "tolmarex.h"

namespace {

using tolmarex::host::DynamicLibrary;
using tolmarex::host::RoutineIndex;
using tolmarex::host::Routines;

// A feed of the dehydrogenation: methylcyclohexane with recycled hydrogen, some toluene and
// nitrogen as inert.
constexpr double kDefaultFractions[4] = {0.25, 0.05, 0.6, 0.1};
constexpr double kDefaultFrom = 300.0, kDefaultTo = 800.0, kDefaultStep = 50.0;
constexpr std::size_t kMostTemperatures = 100000;

// The exit statuses, as --help lists them.
enum Status {
  kSuccess = 0,
  kCheckFailed = 1,
  kBadArguments = 2,
  kCannotLoad = 3,
  kCannotWrite = 4
};

constexpr const char* kUsage =
    "Usage: tolmarex-probe [--x X1,X2,X3,X4] [--t T | --t FROM:TO:STEP] [--csv] [--library PATH]\n"
    "  or:  tolmarex-probe --check [--time-limit SECONDS] [--library PATH]\n"
    "  or:  tolmarex-probe --help | --version\n"
    "\n"
    "Loads a tolmarex library the way a simulation host does (by file name, then each routine by\n"
    "its exported name) and prints what it computes.\n"
    "\n"
    "  --x X1,X2,X3,X4  mole fractions of methylcyclohexane, toluene, hydrogen, nitrogen, each\n"
    "                   0 or more; the library scales its results with fractions that do not\n"
    "                   sum to 1; default 0.25,0.05,0.6,0.1, a dehydrogenation feed\n"
    "  --t T            one temperature in K, or FROM:TO:STEP in K: FROM, FROM + STEP, ... up\n"
    "                   to TO, at most 100000 of them, each above 0 K; default 300:800:50\n"
    "  --csv            the table's columns as comma-separated values under a header line,\n"
    "                   every number in its shortest form that reads back to the same\n"
    "                   binary64 bits; without the reaction terms and the constant block\n"
    "  --library PATH   the library file to load; default the one built or installed beside\n"
    "                   this program\n"
    "  --check          verify the library, alone or with --library: print its path and\n"
    "                   version, then check that it exports the six routines and nothing\n"
    "                   else, that each gives the built-in reference results (viscosity\n"
    "                   within 2 ulp where pow() is not glibc's), and that each writes every\n"
    "                   slot of its output blocks and nothing outside them.  The library is\n"
    "                   loaded in a process of its own, never in the probe's: if its loading\n"
    "                   crashes or does not end in time, that is said and nothing else is\n"
    "                   checked.  Each routine is then checked in a process of its own: one\n"
    "                   that crashes or never returns is named, and the check goes on.\n"
    "  --time-limit SECONDS\n"
    "                   with --check, how long the library's loading, and each routine's\n"
    "                   check with its own loading, may take; default 30\n"
    "  --help           print this and exit\n"
    "  --version        print the probe's version and exit\n"
    "\n"
    "An option's value follows it, or is joined to it by '=' (--t=300).  Each option may be\n"
    "given once.  The table shows, per temperature, the mean molar mass, heat capacity,\n"
    "enthalpy relative to 273.15 K and viscosity, each column as wide as its values need; below\n"
    "it the reaction rate and source terms for the same composition taken as concentrations,\n"
    "and the constant block.\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  --check found a fault: a wrong result, a write out of place, a crash, a routine\n"
    "     that did not return in time, a missing or extra export, or loading that crashed\n"
    "     or did not end in time\n"
    "  2  bad arguments\n"
    "  3  the library cannot be loaded (such as a file cut short, which is named so\n"
    "     before anything maps it) or, without --check, lacks an export\n"
    "  4  the output cannot be written, such as on a full disk\n"
    "\n"
    "Examples:\n"
    "  tolmarex-probe --t 300:1000:100 --x 0.5,0,0.5,0\n"
    "      the table from 300 K to 1000 K for half methylcyclohexane, half hydrogen\n"
    "  tolmarex-probe --csv --t 650 > feed.csv\n"
    "      one row of numbers in their shortest form, for a spreadsheet or a script\n"
    "  tolmarex-probe --check --library ./libtolmarex.so.1\n"
    "      verify a library file you have received\n";

constexpr double kDefaultTimeLimit = 30.0;

struct Options {
  double x[4] = {kDefaultFractions[0], kDefaultFractions[1], kDefaultFractions[2],
                 kDefaultFractions[3]};
  std::vector<double> temperatures;
  bool csv = false;
  bool check = false;
  std::optional<double> time_limit;
  std::optional<int> check_part;  // the child's side of --check, where the probe starts itself
  std::optional<std::string> library;
};

[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "tolmarex-probe: %s\n(tolmarex-probe --help shows the options)\n",
               message.c_str());
  std::exit(kBadArguments);
}

[[noreturn]] void cannot_write() {
  std::fprintf(stderr, "tolmarex-probe: cannot write the output\n");
  std::exit(kCannotWrite);
}

// Ends the program with `status` once everything written to standard output has reached it: a
// full disk or a closed pipe is a failure, not a truncated success.
[[noreturn]] void finish(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) cannot_write();
  std::exit(status);
}

// A whole argument as one finite binary64 number, independent of the locale.
// Each way a number can be refused is said as it is.
double parse_number(std::string_view text, const char* what) {
  const std::string quoted = std::string(what) + ": '" + std::string(text) + "' ";
  if (text.empty()) usage_error(std::string(what) + ": a number is missing");
  if (text.find_first_of(" \t\r\n") != std::string_view::npos) {
    usage_error(quoted + "holds a space; write the number alone");
  }
  if (text.front() == '+') usage_error(quoted + "starts with '+'; write the number without it");
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::result_out_of_range) {
    usage_error(quoted + "is too large or too small for a binary64 number");
  }
  if (error != std::errc() || stop != end) usage_error(quoted + "is not a number");
  if (!std::isfinite(value)) usage_error(quoted + "is not a finite number");
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t next = text.find(separator, start);
    parts.push_back(text.substr(start, next == std::string_view::npos ? next : next - start));
    if (next == std::string_view::npos) return parts;
    start = next + 1;
  }
}

void parse_fractions(std::string_view text, double* x) {
  const auto parts = split(text, ',');
  if (parts.size() != 4) {
    usage_error("--x takes four mole fractions separated by commas, got " +
                std::to_string(parts.size()));
  }
  for (int i = 0; i < 4; ++i) {
    x[i] = parse_number(parts[static_cast<std::size_t>(i)], "--x");
    if (x[i] < 0.0) usage_error("--x: a mole fraction cannot be negative");
  }
}

double parse_temperature(std::string_view text, const char* what) {
  const double t = parse_number(text, what);
  if (!(t > 0.0)) usage_error(std::string(what) + ": temperatures are in K and must be above 0 K");
  return t;
}

// FROM, FROM + STEP, ... up to TO.
std::vector<double> temperature_range(double from, double to, double step) {
  if (step == 0.0) usage_error("--t: STEP cannot be zero");
  if ((to - from) / step < 0.0) usage_error("--t: STEP must lead from FROM towards TO");
  const double count = std::floor((to - from) / step + 1e-9) + 1.0;
  if (!(count <= static_cast<double>(kMostTemperatures))) {
    usage_error("--t: more than " + std::to_string(kMostTemperatures) + " temperatures");
  }
  std::vector<double> temperatures;
  // Each temperature is FROM + k STEP, so rounding does not accumulate along the range.
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    temperatures.push_back(from + static_cast<double>(k) * step);
  }
  return temperatures;
}

std::vector<double> parse_temperatures(std::string_view text) {
  const auto parts = split(text, ':');
  if (parts.size() == 1) return {parse_temperature(parts[0], "--t")};
  if (parts.size() != 3) usage_error("--t takes T or FROM:TO:STEP");
  const double from = parse_temperature(parts[0], "--t FROM");
  const double to = parse_temperature(parts[1], "--t TO");
  return temperature_range(from, to, parse_number(parts[2], "--t STEP"));
}

Options parse(int argc, char** argv) {
  Options options;
  std::vector<std::string_view> seen;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // --option=value is --option value; --check-part keeps its own form.
    std::optional<std::string_view> attached;
    if (const std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 &&
                                                  equals != std::string_view::npos &&
                                                  arg.rfind("--check-part=", 0) != 0) {
      attached = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    bool took_value = false;
    auto value = [&]() -> std::string_view {
      took_value = true;
      if (attached) return *attached;
      if (i + 1 >= argc) usage_error(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (std::find(seen.begin(), seen.end(), arg) != seen.end()) {
      usage_error(std::string(arg) + " is given more than once");
    }
    seen.push_back(arg);
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      finish(kSuccess);
    } else if (arg == "--version") {
      std::printf("tolmarex-probe %s\n", TOLMAREX_VERSION);
      finish(kSuccess);
    } else if (arg == "--x") {
      parse_fractions(value(), options.x);
    } else if (arg == "--t") {
      options.temperatures = parse_temperatures(value());
    } else if (arg == "--csv") {
      options.csv = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--time-limit") {
      const double seconds = parse_number(value(), "--time-limit");
      if (!(seconds > 0.0 && seconds <= 3600.0)) {
        usage_error("--time-limit is in seconds, more than 0 and at most 3600");
      }
      options.time_limit = seconds;
    } else if (arg.rfind("--check-part=", 0) == 0) {
      // Not for users: the probe passes it to itself to load the library, or check one routine,
      // in a child process.
      const std::string_view part = arg.substr(std::strlen("--check-part="));
      if (part == "load") {
        options.check_part = tolmarex::probe::kLoadPart;
      } else if (part.size() == 1 && part[0] >= '0' &&
                 part[0] < '0' + tolmarex::host::kRoutineCount) {
        options.check_part = part[0] - '0';
      } else {
        usage_error("--check-part takes 'load' or a routine's index");
      }
    } else if (arg == "--library") {
      options.library = std::string(value());
      if (options.library->empty()) usage_error("--library needs a file name, not ''");
    } else {
      usage_error("unknown argument '" + std::string(arg) + "'");
    }
    if (attached && !took_value) usage_error(std::string(arg) + " takes no value");
  }
  if (options.time_limit && !options.check) usage_error("--time-limit goes with --check");
  if (options.check_part && !options.library) usage_error("--check-part goes with --library");
  if (options.check) {
    for (const char* table_option : {"--x", "--t", "--csv"}) {
      if (std::find(seen.begin(), seen.end(), table_option) != seen.end()) {
        usage_error(std::string("--check checks the built-in cases; it takes no ") + table_option);
      }
    }
  }
  if (options.temperatures.empty()) {
    options.temperatures = temperature_range(kDefaultFrom, kDefaultTo, kDefaultStep);
  }
  return options;
}

// The library beside this program (a build tree, or bin/ on Windows), else where an install puts
// it relative to bin/.
std::vector<std::string> default_libraries() {
  const std::string here = tolmarex::host::program_directory();
  return {here + TOLMAREX_LIBRARY_FILE_NAME,
          here + TOLMAREX_LIBDIR_FROM_BINDIR TOLMAREX_LIBRARY_FILE_NAME};
}

// The first of `candidates` that `load` takes, which returns why it cannot load a file, or nothing
// when it has loaded it.  If it takes none: one line for each file tried, its path and why, and
// exit status 3.
template <typename Load>
std::string first_loadable(const std::vector<std::string>& candidates, Load load) {
  std::string errors;
  for (const std::string& path : candidates) {
    const std::optional<std::string> why = load(path);
    if (!why) return path;
    errors += "tolmarex-probe: cannot load " + path + ": " + *why + "\n";
  }
  std::fputs(errors.c_str(), stderr);
  std::exit(kCannotLoad);
}

// The routines of a library, each called plainly as a host calls it: X, Y and the integer
// arrays on the stack, the temperature at 1, the unread second block at 2, the fractions at 3
// to 6.  Only --check needs the guarded host frame, which costs many times the call.
class Host {
 public:
  explicit Host(const Routines& routines) : routines_(routines) {}

  // What a one-value routine writes for the temperature and the fractions.
  double value(RoutineIndex routine, double t, const double* x) const {
    const double xs[6] = {t, 0.0, x[0], x[1], x[2], x[3]};
    const int64_t nc = 4, ny = 1, iy = 1;
    // The mean molar mass has the composition as its first block, the others as their third.
    const int64_t ix[3] = {routine == tolmarex::host::kMolarMass ? 3 : 1, 2, 3};
    double y = 0.0;
    routines_[routine](xs, &nc, &y, &ny, ix, &iy, nullptr);
    return y;
  }

  // The rate and the four source terms, with the fractions as concentrations c1, c2, c3.
  struct Reaction {
    double source[4];
    double rate;
  };
  Reaction reaction(const double* c) const {
    const double xs[5] = {0.0, 0.0, c[0], c[1], c[2]};
    const int64_t nc = 4, ny[2] = {4, 1}, ix[3] = {1, 2, 3}, iy[2] = {1, 5};
    double y[5] = {};
    routines_[tolmarex::host::kReaction](xs, &nc, y, ny, ix, iy, nullptr);
    return {{y[0], y[1], y[2], y[3]}, y[4]};
  }

  double constant_block() const {
    const double xs[2] = {0.0, 0.0};
    const int64_t nc = 4, ny = 1, ix[2] = {1, 2}, iy = 1;
    double y = 0.0;
    routines_[tolmarex::host::kConstantBlock](xs, &nc, &y, &ny, ix, &iy, nullptr);
    return y;
  }

 private:
  const Routines& routines_;
};

// Writes the table, or the CSV, to standard output; false if a write of its columns failed.
// What printf writes, finish() checks.
bool print_table(const Routines& routines, const Options& o) {
  using namespace tolmarex::host;
  using tolmarex::probe::ColumnFormat;
  using tolmarex::probe::NumberFormat;
  Host host(routines);
  tolmarex::probe::TextOutput out(stdout);
  constexpr int kColumns = 5;
  auto values = [&](double t) -> std::array<double, kColumns> {
    return {t, host.value(kMolarMass, t, o.x), host.value(kHeatCapacity, t, o.x),
            host.value(kEnthalpy, t, o.x), host.value(kViscosity, t, o.x)};
  };
  if (o.csv) {
    ColumnFormat columns[kColumns];  // every number in its shortest form
    out.text(
        "T_K,molar_mass_g_per_mol,heat_capacity_kJ_per_mol_K,enthalpy_kJ_per_mol,viscosity_Pa_s\n");
    for (double t : o.temperatures) {
      if (out.failed()) break;
      const std::array<double, kColumns> row = values(t);
      for (int c = 0; c < kColumns; ++c) {
        if (c > 0) out.text(",");
        out.text(columns[c](row[c]));
      }
      out.text("\n");
    }
    return out.write();
  }
  // The lines around the columns come from printf, before the columns are gathered and after
  // they are written.
  std::printf("mixture: x = %g methylcyclohexane, %g toluene, %g hydrogen, %g nitrogen\n\n", o.x[0],
              o.x[1], o.x[2], o.x[3]);
  // Each column right-aligned, as wide as its heading's default or its widest value.  to_chars
  // spells inf and nan as the CSV does, where the C libraries' printf differ.
  const char* headings[kColumns] = {"T [K]", "M [g/mol]", "Cp [kJ/(mol K)]", "H [kJ/mol]",
                                    "mu [Pa s]"};
  ColumnFormat columns[kColumns] = {
      ColumnFormat({NumberFormat::kFixed, 2}), ColumnFormat({NumberFormat::kFixed, 5}),
      ColumnFormat({NumberFormat::kFixed, 7}), ColumnFormat({NumberFormat::kFixed, 6}),
      ColumnFormat({NumberFormat::kScientific, 6})};
  std::size_t widths[kColumns] = {10, 12, 16, 14, 14};
  // Every cell formatted once, row after row, and kept with its length until the widths are
  // known.
  std::string cells;
  cells.reserve(o.temperatures.size() * 64);
  std::vector<std::array<std::uint16_t, kColumns>> lengths(o.temperatures.size());
  for (std::size_t r = 0; r < o.temperatures.size(); ++r) {
    const std::array<double, kColumns> row = values(o.temperatures[r]);
    for (int c = 0; c < kColumns; ++c) {
      const std::string_view cell = columns[c](row[c]);
      cells += cell;
      lengths[r][c] = static_cast<std::uint16_t>(cell.size());
      widths[c] = std::max(widths[c], cell.size());
    }
  }
  for (int c = 0; c < kColumns; ++c) {
    if (c > 0) out.text(" ");
    out.padded(headings[c], widths[c]);
  }
  out.text("\n");
  std::size_t at = 0;
  for (const auto& row : lengths) {
    if (out.failed()) break;
    for (int c = 0; c < kColumns; ++c) {
      if (c > 0) out.text(" ");
      out.padded(std::string_view(cells).substr(at, row[c]), widths[c]);
      at += row[c];
    }
    out.text("\n");
  }
  const Host::Reaction terms = host.reaction(o.x);
  if (!out.write()) return false;
  std::printf("\nreaction, with the fractions as concentrations c1, c2, c3:\n");
  std::printf("  rate r = KF c1 - KB c3^3 c2    %.10e\n", terms.rate);
  const char* names[] = {"methylcyclohexane", "toluene", "hydrogen", "nitrogen"};
  for (int i = 0; i < 4; ++i) {
    std::printf("  source term, %-17s %.10e\n", names[i], terms.source[i]);
  }
  std::printf("constant block of the reaction family: %g\n", host.constant_block());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(SIGPIPE)
  // A reader that goes away (| head) makes a write fail, which every write checks: exit 4 with one
  // line, not death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  std::vector<std::string> arguments = tolmarex::probe::utf8_arguments(argc, argv);
  std::vector<char*> pointers(arguments.size() + 1, nullptr);
  std::transform(arguments.begin(), arguments.end(), pointers.begin(),
                 [](std::string& argument) { return argument.data(); });
  const Options options = parse(static_cast<int>(arguments.size()), pointers.data());
  const std::vector<std::string> candidates =
      options.library ? std::vector<std::string>{*options.library} : default_libraries();

  if (options.check_part) {
    finish(tolmarex::probe::check_part_for_parent(*options.library, *options.check_part) == 0
               ? kSuccess
               : kCannotWrite);
  }
  if (options.check) {
    // Not even the first load happens in this process: load-time code that crashes or never
    // returns is a fault of the library, named within the time limit.
    const double seconds = options.time_limit.value_or(kDefaultTimeLimit);
    tolmarex::probe::LoadCheck load;
    const std::string path = first_loadable(candidates, [&](const std::string& candidate) {
      load = tolmarex::probe::load_in_child(candidate, seconds);
      return load.outcome == tolmarex::probe::LoadCheck::kCannotLoad
                 ? std::optional<std::string>(load.text)
                 : std::nullopt;
    });
    std::printf("library: %s\nversion: %s\n", path.c_str(),
                tolmarex::host::library_file_version(path).c_str());
    finish(tolmarex::probe::check_library(path, load, seconds, stdout) == 0 ? kSuccess
                                                                            : kCheckFailed);
  }

  // The table: the library in this process, with no time limit, as a host has it.
  std::optional<DynamicLibrary> library;
  const std::string loaded_path = first_loadable(candidates, [&](const std::string& candidate) {
    library.emplace(candidate);
    return library->loaded() ? std::nullopt : std::optional<std::string>(library->error());
  });
  const Routines routines(*library);
  const std::string missing = routines.first_missing();
  if (!missing.empty()) {
    std::fprintf(stderr, "tolmarex-probe: %s does not export %s\n", loaded_path.c_str(),
                 missing.c_str());
    return kCannotLoad;
  }
  if (!print_table(routines, options)) cannot_write();
  finish(kSuccess);
}
