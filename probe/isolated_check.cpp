// SPDX-License-Identifier: MIT
// check_library: each routine checked in a child process with a time limit, so that the probe
// outlives whatever a received library does.  On Linux the child is a fork that loads the library
// again; on Windows the probe starts itself for the one routine (check_one_routine_for_parent).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The one line a child reports: "ok CASES" or "fault WHAT".
std::string report(const RoutineCheck& check) {
  return check.fault.empty() ? "ok " + std::to_string(check.cases) + "\n"
                             : "fault " + check.fault + "\n";
}

// The line a child reports for routine `index` of the library file at `path`, which it loads
// itself.
std::string check_and_report(const std::string& path, int index) {
  const host::LoadedLibrary loaded(path);
  return report(check_routine(static_cast<host::RoutineIndex>(index), loaded.routines.at[index]));
}

// The child's line read back; anything else is the child's own fault.
RoutineCheck parse_report(const std::string& text, const std::string& otherwise) {
  const std::size_t end = text.find('\n');
  std::string line = text.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.pop_back();  // a Windows child's text mode
  if (end != std::string::npos && line.rfind("ok ", 0) == 0) {
    char* stop = nullptr;
    const long cases = std::strtol(line.c_str() + 3, &stop, 10);
    if (stop != line.c_str() + 3 && *stop == '\0' && cases >= 0 && cases < 1000000) {
      return {"", static_cast<int>(cases)};
    }
  }
  if (end != std::string::npos && line.rfind("fault ", 0) == 0) return {line.substr(6), 0};
  return {otherwise, 0};
}

// The check of one routine, run where a crash or a hang cannot reach the probe.
RoutineCheck in_child(const std::string& path, int index, double seconds);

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

std::string exception_name(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return "an access violation: it read or wrote memory outside its blocks";
    case EXCEPTION_STACK_OVERFLOW:
      return "a stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return "an illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "an integer division by zero";
    default:
      return "an exception";
  }
}

RoutineCheck in_child(const std::string& path, int index, double seconds) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return {"cannot start a check", 0};
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

  std::vector<wchar_t> self(32768);
  const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  std::wstring command = quoted(std::wstring(self.data(), length)) + L" --check-routine=" +
                         std::to_wstring(index) + L" --library " + quoted(host::utf16_of(path));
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
    return {"cannot start a check (Windows error " + std::to_string(GetLastError()) + ")", 0};
  }
  CloseHandle(child.hThread);
  const DWORD waited =
      WaitForSingleObject(child.hProcess, static_cast<DWORD>(std::llround(seconds * 1000.0)));
  RoutineCheck result;
  if (waited != WAIT_OBJECT_0) {
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, INFINITE);
    result = {"did not return within " + seconds_text(seconds) + " s", 0};
  } else {
    std::string text;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      text.append(buffer, got);
    }
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    if (code >= 0xC0000000u) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
      result = {"crashed with " + exception_name(code) + " (" + hex + ")", 0};
    } else {
      result = parse_report(
          text, "ended with exit status " + std::to_string(code) + " before it reported");
    }
  }
  CloseHandle(read_end);
  CloseHandle(child.hProcess);
  return result;
}

#else

std::string signal_name(int number) {
  switch (number) {
    case SIGSEGV:
      return "SIGSEGV: it read or wrote memory outside its blocks";
    case SIGBUS:
      return "SIGBUS";
    case SIGILL:
      return "SIGILL, an illegal instruction";
    case SIGFPE:
      return "SIGFPE, an arithmetic trap";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal " + std::to_string(number);
  }
}

RoutineCheck in_child(const std::string& path, int index, double seconds) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {"cannot start a check", 0};
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return {"cannot start a check", 0};
  }
  if (pid == 0) {
    close(pipe_ends[0]);
    const std::string line = check_and_report(path, index);
    const ssize_t written = write(pipe_ends[1], line.data(), line.size());
    _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 3);
  }
  close(pipe_ends[1]);

  // The child's line, until it closes its end or its time is up.
  std::string text;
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
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_ends[0]);
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timed_out) return {"did not return within " + seconds_text(seconds) + " s", 0};
  if (WIFSIGNALED(status)) return {"crashed with " + signal_name(WTERMSIG(status)), 0};
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return parse_report(text,
                      "ended with exit status " + std::to_string(code) + " before it reported");
}

#endif

}  // namespace

int check_one_routine_for_parent(const std::string& path, int index) {
  if (index < 0 || index >= host::kRoutineCount) return 2;
  const std::string line = check_and_report(path, index);
  return std::fputs(line.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 4;
}

int check_library(const std::string& path, double seconds, std::FILE* out) {
  const host::DynamicLibrary library(path);
  const host::Routines routines(library);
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
  for (int k = 0; k < host::kRoutineCount; ++k) {
    const RoutineCheck check =
        routines.at[k] == nullptr ? RoutineCheck{"not exported", 0} : in_child(path, k, seconds);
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
