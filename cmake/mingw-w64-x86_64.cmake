# Cross-compiles the Windows build (x86_64, mingw-w64) on Linux:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Debian: apt-get install g++-mingw-w64-x86-64-posix; wine64 runs the result.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)

# Debian installs each thread model under its own suffix; the parallel conversion runs on
# std::thread, which takes the POSIX one (winpthreads, linked in).
find_program(CMAKE_CXX_COMPILER NAMES ${mingw_triplet}-g++-posix ${mingw_triplet}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${mingw_triplet}-gcc-posix ${mingw_triplet}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime libraries linked in, so that the .exe travels alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Lets CMake and CTest run built programs through Wine when it is installed.
find_program(mingw_wine_loader NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT mingw_wine_loader)
  find_program(mingw_wine_loader NAMES wine64 wine)
endif()
if(mingw_wine_loader)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${mingw_wine_loader})
endif()
