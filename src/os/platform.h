// The few operating-system calls the tool makes, behind one small interface so that the
// POSIX and Win32 builds share every other line. Each platform has its own .cpp file,
// chosen by CMake.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrenso {

// A file descriptor on POSIX, a HANDLE on Windows; kNoFile when nothing is open.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Opens an existing regular file (or device, FIFO) for reading. Directories are refused.
FileHandle openForReading(const char* name);
// Opens for writing, creating the file when missing but never truncating it: the caller
// empties it only once it knows the file is none of the tool's inputs.
FileHandle openForWriting(const char* name);
// Empties a file opened by openForWriting; a no-op on devices, pipes and FIFOs.
void truncateFile(FileHandle file);
// Reads up to size bytes: the count read, 0 at the end of the file, -1 on a failed read.
std::ptrdiff_t readFile(FileHandle file, unsigned char* buffer, std::size_t size);
// Writes all size bytes; false when any of them could not be written.
bool writeFile(FileHandle file, const unsigned char* data, std::size_t size);
// Releases the file; false when the system reports a failure (a delayed write error).
bool closeFile(FileHandle file);
// True when both handles refer to one file (device and inode; volume and file index).
bool sameFile(FileHandle a, FileHandle b);
// True when the name stands for the open file, told from the name's own identity (a stat)
// without opening it; false when nothing has that name.
bool namesFile(const char* name, FileHandle file);
// Whether openForWriting(name) would succeed, told without opening or creating anything: an
// existing file that is no directory and may be written, or a missing one in a folder that
// exists and may be written.
bool couldOpenForWriting(const char* name);

FileHandle standardOutputHandle();
FileHandle standardErrorHandle();
// True when the handle is a character device (a terminal, a console, /dev/null).
bool isCharacterDevice(FileHandle file);

// Who reads a stream's messages. A Windows console takes UTF-16 (never so on POSIX); a POSIX
// terminal reads what its locale's codeset says, asked once a run (never so on Windows).
bool isConsole(FileHandle file);
bool isUtf8Terminal(FileHandle file);
// The system reads text as UTF-8: on POSIX the codeset of the user's LC_CTYPE (asked once a run,
// before any thread starts), on Windows the ANSI code page.
bool localeReadsUtf8();
// Writes a line of text to a console in one call; false when the console refused it. Where
// there is no such console (POSIX), the line goes out as UTF-8.
bool writeConsole(FileHandle file, std::u16string_view line);
// A file name's bytes as the program received them, as UTF-16: on Windows in the ANSI code
// page (that of GetCommandLineA), on POSIX in UTF-8.
std::u16string decodeSystemName(std::string_view bytes);
// How many processors this process may run on (its affinity), at least 1.
int usableProcessors();
// The user's interface language is Japanese: the UI language on Windows; never on POSIX,
// where the locale variables are the rule and are read by whoever asks.
bool japaneseUserInterface();
// The size in bytes of a regular (disk) file; -1 for a pipe, a device or a terminal.
std::int64_t regularFileSize(FileHandle file);
// Asks for memory[0..size) (aligned to 2 MiB, a multiple of it) to be mapped in large pages
// where the system gives them, so that its first touch and its release take a fault per
// large page rather than one per 4 KiB. Only a hint: a no-op where there are none to ask for
// (Windows gives them only to a process with the right to lock memory).
void adviseLargePages(void* memory, std::size_t size);

// The terminal or console the process runs in, for the key wait after a conversion error.
void openConsoleInput();   // at start; absence is not an error
void waitForKey();         // returns at once without a console
void closeConsoleInput();  // at the end of the run

}  // namespace tavrenso
