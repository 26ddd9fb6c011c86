// SPDX-License-Identifier: MIT
// load_in_child and check_library: every load of a received library, the first included, and each
// routine's check happen in a child process with a time limit, so that the probe outlives
// whatever the library does.  On Linux the child is a fork that loads the library itself; on
// Windows the probe starts itself for the one part of the check (check_part_for_parent).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dynamic_library.h"
#include "library_check.h"
#include "library_exports.h"
#include "routines.h"

#if defined(_WIN32)
#include <windows.h>

#include "utf8.h"
#else
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tolmarex::probe {

namespace {

// The one line a routine's child reports: "ok CASES" or "fault WHAT".
std::string report(const RoutineCheck& check) {
  return check.fault.empty() ? "ok " + std::to_string(check.cases) + "\n"
                             : "fault " + check.fault + "\n";
}

// The line a child reports for `part` of the library file it has loaded itself: "cannot load
// WHY" if the system refused the file, else for kLoadPart "loaded " and a 1 or a 0 for each
// routine, exported or not, and for a routine its report.
std::string part_report(const host::LoadedLibrary& loaded, int part) {
  if (!loaded.library.loaded()) {
    std::string why = loaded.library.error();
    std::replace_if(
        why.begin(), why.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return part == kLoadPart ? "cannot load " + why + "\n" : report({"cannot load: " + why, 0});
  }
  if (part == kLoadPart) {
    std::string line = "loaded ";
    for (const auto& routine : loaded.routines.at) line += routine != nullptr ? '1' : '0';
    return line + "\n";
  }
  return report(check_routine(static_cast<host::RoutineIndex>(part), loaded.routines.at[part]));
}

// The first line of a child's text, without the carriage return of a Windows child's text mode;
// nothing if the line is not complete.
std::optional<std::string> first_line(const std::string& text) {
  const std::size_t end = text.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = text.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// A routine's child's line read back; anything else is the child's own fault.
RoutineCheck parse_report(const std::string& text, const std::string& otherwise) {
  const std::optional<std::string> line = first_line(text);
  if (line && line->rfind("ok ", 0) == 0) {
    char* stop = nullptr;
    const long cases = std::strtol(line->c_str() + 3, &stop, 10);
    if (stop != line->c_str() + 3 && *stop == '\0' && cases >= 0 && cases < 1000000) {
      return {"", static_cast<int>(cases)};
    }
  }
  if (line && line->rfind("fault ", 0) == 0) return {line->substr(6), 0};
  return {otherwise, 0};
}

// How a child process ended.
struct ChildEnd {
  enum Kind { kExited, kTimedOut, kCrashed, kNotStarted };
  Kind kind = kNotStarted;
  std::string text;        // kExited: what it wrote; kNotStarted: why it did not start
  long status = 0;         // kExited: its exit status
  unsigned long code = 0;  // kCrashed: the signal or the exception
};

// Runs `part` of the check of the file at `path` where a crash or a hang cannot reach the probe,
// and stops it after `seconds`.
ChildEnd run_in_child(const std::string& path, int part, double seconds);

// What a crash with the signal or exception `code` was; a memory fault in a routine's check is a
// read or write out of place, since the host frame puts nothing else within its reach.
std::string crash_name(unsigned long code, bool in_a_routine);

constexpr const char* kOutOfPlace = ": it read or wrote memory outside its blocks";

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

#if defined(_WIN32)

// An argument for CommandLineToArgvW: quoted, with each backslash run before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

std::string crash_name(unsigned long code, bool in_a_routine) {
  std::string name;
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      name = std::string("an access violation") + (in_a_routine ? kOutOfPlace : "");
      break;
    case EXCEPTION_STACK_OVERFLOW:
      name = "a stack overflow";
      break;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      name = "an illegal instruction";
      break;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      name = "an integer division by zero";
      break;
    default:
      name = "an exception";
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", code);
  return name + " (" + hex + ")";
}

ChildEnd run_in_child(const std::string& path, int part, double seconds) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
    return {ChildEnd::kNotStarted, "cannot start a check"};
  }
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

  std::vector<wchar_t> self(32768);
  const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  std::wstring command = quoted(std::wstring(self.data(), length)) + L" --check-part=" +
                         (part == kLoadPart ? std::wstring(L"load") : std::to_wstring(part)) +
                         L" --library " + quoted(host::utf16_of(path));
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = write_end;
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child = {};
  // No error dialog for a crash in the child: it ends, and its exit code says why.
  const UINT modes = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  const BOOL started = CreateProcessW(self.data(), command.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &start, &child);
  SetErrorMode(modes);
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    return {ChildEnd::kNotStarted,
            "cannot start a check (Windows error " + std::to_string(GetLastError()) + ")"};
  }
  CloseHandle(child.hThread);
  const DWORD waited =
      WaitForSingleObject(child.hProcess, static_cast<DWORD>(std::llround(seconds * 1000.0)));
  ChildEnd end;
  if (waited != WAIT_OBJECT_0) {
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, INFINITE);
    end.kind = ChildEnd::kTimedOut;
  } else {
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      end.text.append(buffer, got);
    }
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    end.kind = code >= 0xC0000000u ? ChildEnd::kCrashed : ChildEnd::kExited;
    end.status = static_cast<long>(code);
    end.code = code;
  }
  CloseHandle(read_end);
  CloseHandle(child.hProcess);
  return end;
}

#else

std::string crash_name(unsigned long code, bool in_a_routine) {
  switch (code) {
    case SIGSEGV:
      return std::string("SIGSEGV") + (in_a_routine ? kOutOfPlace : "");
    case SIGBUS:
      return "SIGBUS";
    case SIGILL:
      return "SIGILL, an illegal instruction";
    case SIGFPE:
      return "SIGFPE, an arithmetic trap";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal " + std::to_string(code);
  }
}

ChildEnd run_in_child(const std::string& path, int part, double seconds) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {ChildEnd::kNotStarted, "cannot start a check"};
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return {ChildEnd::kNotStarted, "cannot start a check"};
  }
  if (pid == 0) {
    close(pipe_ends[0]);
    // The child ends with the library still loaded: only its load-time code and the part's own
    // work run here, never its unloading.
    const host::LoadedLibrary loaded(path);
    const std::string line = part_report(loaded, part);
    const ssize_t written = write(pipe_ends[1], line.data(), line.size());
    _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 3);
  }
  close(pipe_ends[1]);

  // The child's line, until it closes its end or its time is up.
  ChildEnd end;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::llround(seconds * 1000.0));
  bool timed_out = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd watch = {pipe_ends[0], POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[512];
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the child closed its end: it has ended, or is ending
    end.text.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_ends[0]);
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timed_out) {
    end.kind = ChildEnd::kTimedOut;
  } else if (WIFSIGNALED(status)) {
    end.kind = ChildEnd::kCrashed;
    end.code = static_cast<unsigned long>(WTERMSIG(status));
  } else {
    end.kind = ChildEnd::kExited;
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return end;
}

#endif

// The check of one routine, in a child of its own.
RoutineCheck routine_in_child(const std::string& path, int index, double seconds) {
  const ChildEnd end = run_in_child(path, index, seconds);
  switch (end.kind) {
    case ChildEnd::kExited:
      return parse_report(
          end.text, "ended with exit status " + std::to_string(end.status) + " before it reported");
    case ChildEnd::kTimedOut:
      return {"did not return within " + seconds_text(seconds) + " s", 0};
    case ChildEnd::kCrashed:
      return {"crashed with " + crash_name(end.code, true), 0};
    case ChildEnd::kNotStarted:
      break;
  }
  return {end.text, 0};
}

// What the load child's text says: the routines it found, or why the system refused the file.
LoadCheck parse_load(const ChildEnd& end) {
  LoadCheck load;
  const std::optional<std::string> line = first_line(end.text);
  const std::string loaded = "loaded ";
  const std::string refused = "cannot load ";
  if (line && line->size() == loaded.size() + host::kRoutineCount &&
      line->compare(0, loaded.size(), loaded) == 0 &&
      line->find_first_not_of("01", loaded.size()) == std::string::npos) {
    load.outcome = LoadCheck::kLoaded;
    for (int k = 0; k < host::kRoutineCount; ++k) {
      load.exported[k] = (*line)[loaded.size() + static_cast<std::size_t>(k)] == '1';
    }
  } else if (line && line->size() > refused.size() &&
             line->compare(0, refused.size(), refused) == 0) {
    load.outcome = LoadCheck::kCannotLoad;
    load.text = line->substr(refused.size());
  } else {
    load.text = "ended with exit status " + std::to_string(end.status) + " while loading";
  }
  return load;
}

}  // namespace

LoadCheck load_in_child(const std::string& path, double seconds) {
  const ChildEnd end = run_in_child(path, kLoadPart, seconds);
  LoadCheck load;
  switch (end.kind) {
    case ChildEnd::kExited:
      return parse_load(end);
    case ChildEnd::kTimedOut:
      load.text = "did not load within " + seconds_text(seconds) + " s";
      break;
    case ChildEnd::kCrashed:
      load.text = "crashed while loading: " + crash_name(end.code, false);
      break;
    case ChildEnd::kNotStarted:
      load.text = end.text;
      break;
  }
  return load;
}

int check_part_for_parent(const std::string& path, int part) {
  if (part < kLoadPart || part >= host::kRoutineCount) return 2;
  const host::LoadedLibrary loaded(path);
  const std::string line = part_report(loaded, part);
  return std::fputs(line.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 4;
}

int check_library(const std::string& path, const LoadCheck& load, double seconds, std::FILE* out) {
  int passed = 0;
  int failed = 0;
  auto line = [&](const char* what, const std::string& fault, int cases) {
    if (fault.empty()) {
      std::fprintf(out, "%-18s ok      %d reference case%s\n", what, cases, cases == 1 ? "" : "s");
      ++passed;
    } else {
      std::fprintf(out, "%-18s FAILED  %s\n", what, fault.c_str());
      ++failed;
    }
    std::fflush(out);  // each line as it is known, before the next child starts
  };
  // A library that does not load is of no use to a host, whatever its routines would do.
  if (load.outcome != LoadCheck::kLoaded) {
    line("library",
         load.outcome == LoadCheck::kCannotLoad ? "cannot load: " + load.text : load.text, 0);
    std::fprintf(out, "%d passed, %d failed\n", passed, failed);
    return failed;
  }
  for (int k = 0; k < host::kRoutineCount; ++k) {
    const RoutineCheck check =
        load.exported[k] ? routine_in_child(path, k, seconds) : RoutineCheck{"not exported", 0};
    line(host::kRoutineNames[k], check.fault, check.cases);
  }
  // A host sees every name the file exports: anything but the routines is a fault of the file.
  const auto exported = host::exported_names(path);
  std::string extra;
  if (!exported) {
    extra = "cannot read the file's export table";
  } else {
    std::vector<std::string> others;
    for (const std::string& name : *exported) {
      if (std::find_if(std::begin(host::kRoutineNames), std::end(host::kRoutineNames),
                       [&](const char* routine) { return name == routine; }) ==
          std::end(host::kRoutineNames)) {
        others.push_back(name);
      }
    }
    constexpr std::size_t kShown = 8;
    for (std::size_t k = 0; k < others.size() && k < kShown; ++k) {
      extra += (k == 0 ? "exports " : ", ") + others[k];
    }
    if (others.size() > kShown) extra += " and " + std::to_string(others.size() - kShown) + " more";
    if (!others.empty()) extra += " besides the routines";
  }
  if (!extra.empty()) {
    std::fprintf(out, "%-18s FAILED  %s\n", "other exports", extra.c_str());
    ++failed;
  }
  std::fprintf(out, "%d passed, %d failed\n", passed, failed);
  return failed;
}

}  // namespace tolmarex::probe
