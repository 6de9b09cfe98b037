// What both fuzz targets share: the run's files as memfds reopened by name, the outcome of a
// run, and the check that ends the process with everything a crash file needs to explain
// itself.

#pragma once

#include <dirent.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "setup/item_table.h"
#include "textio/messages.h"
#include "textio/text_stream.h"

namespace tavrenso::fuzz {

inline constexpr unsigned char kSeparator = 0x1D;
inline constexpr std::array<std::size_t, 8> kSizes = {1, 2, 3, 7, 64, 512, 4096, 65536};

struct MemFile {
  int fd = -1;
  std::string name;
};

inline MemFile makeFile(const char* label) {
  MemFile f;
  f.fd = ::memfd_create(label, 0);
  if (f.fd < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  f.name = "/proc/self/fd/" + std::to_string(f.fd);
  return f;
}

inline void rewrite(const MemFile& f, const std::string& bytes) {
  if (::ftruncate(f.fd, 0) != 0 ||
      ::pwrite(f.fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::perror("rewriting a memfd");
    std::abort();
  }
}

inline std::string contents(const MemFile& f) {
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) std::abort();
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  if (::pread(f.fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
  return bytes;
}

// The descriptors open on the run's files (the memfds, reopened by name) or its terminal:
// after a run only the harness's own three are left. Others, such as the pipes of the
// sanitizers' symbolizer, come and go on their own and are not counted.
inline int runFilesOpen() {
  int count = 0;
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) std::abort();
  while (const dirent* entry = ::readdir(fds)) {
    char target[64] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    if (::readlink(link.c_str(), target, sizeof target - 1) < 0) continue;
    if (std::strncmp(target, "/memfd:", 7) == 0 || std::strcmp(target, "/dev/tty") == 0) ++count;
  }
  ::closedir(fds);
  return count;
}

struct Files {
  MemFile definition = makeFile("definition");
  MemFile input = makeFile("input");
  MemFile output = makeFile("output");
};

struct Outcome {
  int status = -1;
  std::string output, notices, errors;
};

// What a broken rule reports besides its name, so that a crash file explains itself.
inline const Outcome* reported = nullptr;

inline std::string dump(const char* label, const std::string& bytes) {
  std::string text = std::string(label) + " (" + std::to_string(bytes.size()) + " bytes):";
  for (std::size_t i = 0; i < bytes.size() && i < 4096; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    text += i % 32 == 0 ? "\n  " : " ";
    text += "0123456789abcdef"[b >> 4];
    text += "0123456789abcdef"[b & 15];
  }
  return text + "\n";
}

inline void check(bool holds, const char* rule) {
  if (holds) return;
  std::string text = std::string("broken rule: ") + rule + "\n";
  if (reported != nullptr) {
    text += "status " + std::to_string(reported->status) + "\n";
    text += dump("output", reported->output) + dump("standard output", reported->notices) +
            dump("standard error", reported->errors);
  }
  (void)std::fputs(text.c_str(), stderr);
  std::abort();
}

// What every run of each program holds, whatever its input, once its outcome is reported:
// its status, a message exactly when it fails, CR LF after the message, its files closed.
inline void checkEveryRun(const Outcome& got) {
  check(got.status == 0 || got.status == 1, "the status is 0 or 1");
  check((got.status == 0) == got.errors.empty(), "a message comes with status 1 and only then");
  check(got.errors.empty() || got.errors.ends_with("\r\n"), "every message ends in CR LF");
  check(runFilesOpen() == 3, "every file is closed after the run");
}

// A message naming one file, as the tools write it when redirected.
inline std::string message(const Message& m, const std::string& word) {
  std::string bytes;
  TextWriter writer;
  writer.openMemory(&bytes, 0);
  writer.writeMessage(m, {word.c_str()});
  return bytes;
}

// The table as loadItemTable builds it, or false when the set-up must fail on it.
inline bool loadTable(const std::string& definition, ItemTable& table) {
  TextReader reader;
  reader.openMemory(reinterpret_cast<const unsigned char*>(definition.data()), definition.size(), 512);
  return !loadItemTable(reader, table);
}

}  // namespace tavrenso::fuzz
