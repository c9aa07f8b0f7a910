#pragma once
// Runs the built `tumble` program on scripts and data folders, for the end-to-end tests.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace app_test {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder, removed with its contents at the end of the test.
using Folder = TempFolder;

struct Result {
  int code = -1;
  std::string out, err;
  std::vector<std::string> lines;  // of out
  // The value printed for `path` ("PATH VALUE" lines); empty when it was not printed.
  std::string Value(const std::string& path) const {
    const std::string prefix = path + " ";
    for (const std::string& l : lines)
      if (l.compare(0, prefix.size(), prefix) == 0) return l.substr(prefix.size());
    return "";
  }
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command line, capturing its output.
inline Result Shell(const std::string& command, const std::string& stdinText = "") {
  Folder io;
  const std::string in = io / "in", out = io / "out", err = io / "err";
  WriteFile(in, stdinText);
  const std::string cmd = "{ " + command + "\n} <" + Quote(in) + " >" + Quote(out) + " 2>" + Quote(err);
  const int status = std::system(cmd.c_str());
  Result r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);) r.lines.push_back(l);
  return r;
}

// Runs `tumble ARGS` with the shell, capturing its output; `prefix` goes before the program
// (environment changes, `timeout`).
inline Result Run(const std::string& args, const std::string& stdinText = "", const std::string& prefix = "") {
  return Shell(prefix + " " + Quote(TUMBLE_BINARY) + " " + args, stdinText);
}

// Runs `tumble sim OPTIONS` on a script given as text.
inline Result Sim(const std::string& script, const std::string& options = "") {
  return Run("sim " + options + " -", script);
}

}  // namespace app_test

