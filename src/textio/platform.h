// The few operating-system calls the tool makes, behind one small interface so that the
// POSIX and Win32 builds share every other line. Each platform has its own .cpp file,
// chosen by CMake.

#pragma once

#include <cstddef>
#include <cstdint>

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

FileHandle standardOutputHandle();
FileHandle standardErrorHandle();
// True when the handle is a character device (a terminal, a console, /dev/null).
bool isCharacterDevice(FileHandle file);

// How many processors this process may run on (its affinity), at least 1.
int usableProcessors();
// The size in bytes of a regular (disk) file; -1 for a pipe, a device or a terminal.
std::int64_t regularFileSize(FileHandle file);

// The terminal or console the process runs in, for the key wait after a conversion error.
void openConsoleInput();   // at start; absence is not an error
void waitForKey();         // returns at once without a console
void closeConsoleInput();  // at the end of the run

}  // namespace tavrenso
