// POSIX side of the platform layer: file descriptors, fstat identities, the terminal's
// codeset and the terminal key wait through termios.

#include "os/platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "textio/console_line.h"

namespace tavrenso {

namespace {
int fd(FileHandle file) { return static_cast<int>(file); }

bool statOf(FileHandle file, struct stat& st) { return ::fstat(fd(file), &st) == 0; }

int consoleInput = -1;

// The user's LC_CTYPE, asked once, when the standard streams open: setlocale is not safe
// while other threads run. It stays in place afterwards, which changes nothing else: the tool reads and writes
// bytes by its own tables and formats numbers itself, using no C library character class.
bool codesetIsUtf8() {
  static const bool utf8 = [] {
    if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
    const char* codeset = nl_langinfo(CODESET);
    // The C library names the codeset in its own spelling, whatever the locale's name says
    // (C.utf8, en_US.UTF-8): "UTF-8".
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  }();
  return utf8;
}
}  // namespace

FileHandle openForReading(const char* name) {
  const int f = ::open(name, O_RDONLY | O_CLOEXEC);
  if (f < 0) return kNoFile;
  struct stat st {};
  if (::fstat(f, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(f);
    return kNoFile;
  }
  return f;
}

FileHandle openForWriting(const char* name) {
  const int f = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  return f < 0 ? kNoFile : f;
}

// An empty file is left as it is: truncating it anyway makes ext4 write the whole output
// out when it is closed (its rule for files truncated to zero), a long wait at the end of a
// large conversion (bench/README.md).
void truncateFile(FileHandle file) {
  struct stat st {};
  if (statOf(file, st) && S_ISREG(st.st_mode) && st.st_size > 0) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd(file), 0);
  }
}

std::ptrdiff_t readFile(FileHandle file, unsigned char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd(file), buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool writeFile(FileHandle file, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd(file), data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool closeFile(FileHandle file) { return ::close(fd(file)) == 0; }

bool sameFile(FileHandle a, FileHandle b) {
  struct stat sa {};
  struct stat sb {};
  return statOf(a, sa) && statOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool namesFile(const char* name, FileHandle file) {
  struct stat named {};
  struct stat open {};
  return ::stat(name, &named) == 0 && statOf(file, open) && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool couldOpenForWriting(const char* name) {
  struct stat st {};
  if (::stat(name, &st) == 0) return !S_ISDIR(st.st_mode) && ::access(name, W_OK) == 0;
  // Only a missing last part is created; "a/" names a folder, which open refuses to create.
  const std::size_t length = std::strlen(name);
  if (errno != ENOENT || length == 0 || name[length - 1] == '/') return false;
  const char* slash = std::strrchr(name, '/');
  if (slash == nullptr) return ::access(".", W_OK | X_OK) == 0;
  const std::string folder = slash == name ? std::string("/") : std::string(name, slash);
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

FileHandle standardOutputHandle() { return STDOUT_FILENO; }
FileHandle standardErrorHandle() { return STDERR_FILENO; }

bool isCharacterDevice(FileHandle file) {
  struct stat st {};
  return statOf(file, st) && S_ISCHR(st.st_mode);
}

bool isConsole(FileHandle) { return false; }

// A stream that is no terminal never asks the locale, so a redirected run of tavrenso stays in
// the C locale.
bool isUtf8Terminal(FileHandle file) { return ::isatty(fd(file)) == 1 && codesetIsUtf8(); }

bool localeReadsUtf8() { return codesetIsUtf8(); }

bool writeConsole(FileHandle file, std::u16string_view line) {
  const std::string bytes = utf16AsUtf8(line);
  return writeFile(file, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::u16string decodeSystemName(std::string_view bytes) {
  std::u16string name;
  appendUtf8AsUtf16(name, bytes);
  return name;
}

std::int64_t regularFileSize(FileHandle file) {
  struct stat st {};
  return statOf(file, st) && S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : -1;
}

void adviseLargePages(void* memory, std::size_t size) {
#ifdef MADV_HUGEPAGE
  ::madvise(memory, size, MADV_HUGEPAGE);  // refused without transparent huge pages: no matter
#else
  (void)memory;
  (void)size;
#endif
}

int usableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
}

bool japaneseUserInterface() { return false; }

void openConsoleInput() {
  if (consoleInput < 0) consoleInput = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void closeConsoleInput() {
  if (consoleInput >= 0) ::close(consoleInput);
  consoleInput = -1;
}

// One key: raw mode without echo or signals, so Ctrl+C is a key like any other. A function
// or cursor key sends a burst starting with ESC; the rest of the burst is taken too, so
// that none of it reaches the shell after the tool has ended.
void waitForKey() {
  termios saved {};
  if (consoleInput < 0 || ::tcgetattr(consoleInput, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW keeps a key typed before the pause: it ends the wait at once.
  if (::tcsetattr(consoleInput, TCSANOW, &raw) != 0) return;
  unsigned char key[64];
  ssize_t n = 0;
  do {
    n = ::read(consoleInput, key, sizeof key);
  } while (n < 0 && errno == EINTR);
  if (n > 0 && key[0] == 0x1B) {
    pollfd more{consoleInput, POLLIN, 0};
    while (::poll(&more, 1, 30) > 0 && ::read(consoleInput, key, sizeof key) > 0) {
    }
  }
  ::tcsetattr(consoleInput, TCSANOW, &saved);
}

}  // namespace tavrenso
