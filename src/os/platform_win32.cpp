// Win32 side of the platform layer: handles opened in binary (our streams apply the text
// rules themselves), volume and file-index identities, UTF-16 lines to the console, and the
// key wait on the console input device.

#include "os/platform.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // keeps std::min and std::max usable
#endif
#include <windows.h>

#include <algorithm>  // std::min

#include "os/console_keys.h"

namespace tavrenso {

namespace {
HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

FileHandle fileOf(HANDLE handle) {
  // GetStdHandle gives NULL for a process started without that stream.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return kNoFile;
  return reinterpret_cast<FileHandle>(handle);
}

// Both sharing modes: the user may have the input open in an editor, and the same-file
// check must be able to open a name that is already open.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The largest count that one ReadFile or WriteFile call takes.
constexpr std::size_t kMaxTransfer = 0x40000000;

bool isDirectory(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  // Devices and pipes have no such information; they are not directories either.
  return GetFileInformationByHandle(handle, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE consoleInput = INVALID_HANDLE_VALUE;

// WriteConsoleW takes a bounded amount at once (older consoles refuse about 64 KB and
// more); a message is far shorter, so it still goes in one call.
constexpr std::size_t kMaxConsoleChunk = 8192;

static_assert(sizeof(wchar_t) == sizeof(char16_t), "a console takes UTF-16 code units");
const wchar_t* wideOf(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
}  // namespace

FileHandle openForReading(const char* name) {
  const HANDLE file = CreateFileA(name, GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kNoFile;
  if (isDirectory(file)) {
    CloseHandle(file);
    return kNoFile;
  }
  return fileOf(file);
}

FileHandle openForWriting(const char* name) {
  // FILE_READ_ATTRIBUTES lets sameFile read the file index through this handle.
  const HANDLE file = CreateFileA(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES, kShareReadWrite,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kNoFile;
  if (isDirectory(file)) {
    CloseHandle(file);
    return kNoFile;
  }
  return fileOf(file);
}

void truncateFile(FileHandle file) {
  const HANDLE handle = handleOf(file);
  if (GetFileType(handle) != FILE_TYPE_DISK) return;
  if (SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return;
  SetEndOfFile(handle);
}

std::ptrdiff_t readFile(FileHandle file, unsigned char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min(size, kMaxTransfer));
  if (ReadFile(handleOf(file), buffer, wanted, &got, nullptr) != 0) return got;
  // A pipe whose writer has gone reports its end as a broken pipe.
  const DWORD error = GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : -1;
}

bool writeFile(FileHandle file, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min(size, kMaxTransfer));
    if (WriteFile(handleOf(file), data, chunk, &written, nullptr) == 0 || written == 0) {
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool closeFile(FileHandle file) { return CloseHandle(handleOf(file)) != 0; }

bool sameFile(FileHandle a, FileHandle b) {
  BY_HANDLE_FILE_INFORMATION ia;
  BY_HANDLE_FILE_INFORMATION ib;
  return GetFileInformationByHandle(handleOf(a), &ia) != 0 &&
         GetFileInformationByHandle(handleOf(b), &ib) != 0 &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool namesFile(const char* name, FileHandle file) {
  // No access asked: the handle only reads the file's identity, and even a directory opens.
  const HANDLE named = CreateFileA(name, 0, kShareReadWrite | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  const bool same = sameFile(fileOf(named), file);
  CloseHandle(named);
  return same;
}

// A folder's access list is not read: a folder that exists counts as one that may be written.
bool couldOpenForWriting(const char* name) {
  if (*name == 0) return false;
  const DWORD attributes = GetFileAttributesA(name);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
  }
  // Not found with its folder there: the file would be created; a missing folder says otherwise.
  return GetLastError() == ERROR_FILE_NOT_FOUND;
}

FileHandle standardOutputHandle() { return fileOf(GetStdHandle(STD_OUTPUT_HANDLE)); }
FileHandle standardErrorHandle() { return fileOf(GetStdHandle(STD_ERROR_HANDLE)); }

bool isCharacterDevice(FileHandle file) { return GetFileType(handleOf(file)) == FILE_TYPE_CHAR; }

bool isConsole(FileHandle file) {
  DWORD mode = 0;
  return GetConsoleMode(handleOf(file), &mode) != 0;
}

bool isUtf8Terminal(FileHandle) { return false; }

bool localeReadsUtf8() { return GetACP() == CP_UTF8; }

bool writeConsole(FileHandle file, std::u16string_view line) {
  while (!line.empty()) {
    std::size_t chunk = std::min(line.size(), kMaxConsoleChunk);
    // Never half a surrogate pair at the end of a piece: each piece must be text by itself.
    if (chunk < line.size() && line[chunk - 1] >= 0xD800 && line[chunk - 1] <= 0xDBFF) --chunk;
    DWORD written = 0;
    if (WriteConsoleW(handleOf(file), wideOf(line.data()), static_cast<DWORD>(chunk), &written, nullptr) == 0 ||
        written == 0) {
      return false;
    }
    line.remove_prefix(std::min<std::size_t>(written, line.size()));
  }
  return true;
}

std::u16string decodeSystemName(std::string_view bytes) {
  // A name from GetCommandLineA is far shorter than an int can count.
  const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7FFFFFFF));
  if (size == 0) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::u16string name(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(name.data()), length);
  return name;
}

std::int64_t regularFileSize(FileHandle file) {
  LARGE_INTEGER size;
  if (GetFileType(handleOf(file)) != FILE_TYPE_DISK || GetFileSizeEx(handleOf(file), &size) == 0) return -1;
  return size.QuadPart;
}

void adviseLargePages(void*, std::size_t) {}

int usableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0) return 1;
  int count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count > 0 ? count : 1;
}

bool japaneseUserInterface() {
  constexpr LANGID kJapanese = 0x11;  // LANG_JAPANESE, the primary language in the low 10 bits
  return (GetUserDefaultUILanguage() & 0x3FF) == kJapanese;
}

void openConsoleInput() {
  if (consoleInput != INVALID_HANDLE_VALUE) return;
  // The console itself, not standard input: a redirected input must not feed the wait.
  consoleInput = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, kShareReadWrite, nullptr,
                             OPEN_EXISTING, 0, nullptr);
}

void closeConsoleInput() {
  if (consoleInput != INVALID_HANDLE_VALUE) CloseHandle(consoleInput);
  consoleInput = INVALID_HANDLE_VALUE;
}

// Mode 0 turns off line input, echo and Ctrl+C processing, so Ctrl+C is a key like any
// other. Events already queued are kept: a key typed during the conversion ends the wait.
void waitForKey() {
  DWORD saved = 0;
  if (consoleInput == INVALID_HANDLE_VALUE || GetConsoleMode(consoleInput, &saved) == 0) return;
  if (SetConsoleMode(consoleInput, 0) == 0) return;
  for (;;) {
    INPUT_RECORD record;
    DWORD count = 0;
    if (ReadConsoleInputA(consoleInput, &record, 1, &count) == 0 || count == 0) break;
    if (record.EventType != KEY_EVENT) continue;  // mouse, focus, menu, window size
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (keyEventCounts({key.bKeyDown != 0, key.wVirtualKeyCode, key.uChar.AsciiChar,
                        key.dwControlKeyState})) {
      break;
    }
  }
  SetConsoleMode(consoleInput, saved);
}

}  // namespace tavrenso
