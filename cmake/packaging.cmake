# The packages, made by cpack from what the install rules put in place, so every program
# added by tavrenso_program is in them:
#   Linux:           cpack -G DEB   ->  tavrenso_VERSION_ARCH.deb
#   Windows build:   cpack -G ZIP   ->  tavrenso-VERSION-win64.zip, one folder of that name
# tools/release.sh builds both from a clean checkout and writes their checksums.

set(TAVRENSO_MAINTAINER "tavrenso developers <dev@tavrenso.example>"
    CACHE STRING "The packages' maintainer, as 'name <address>'")

set(CPACK_PACKAGE_NAME tavrenso)
set(CPACK_PACKAGE_VENDOR "the tavrenso developers")
set(CPACK_PACKAGE_CONTACT "${TAVRENSO_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert delimited Shift-JIS text into fixed-length records")
set(CPACK_STRIP_FILES ON)

set(package_dir "${PROJECT_BINARY_DIR}/package")

# A text file as Notepad shows it: CR LF line ends, and a byte order mark before UTF-8 (UTF8_BOM).
# With WINDOWS_PARTS, only the parts of the source that stand between a "<!-- windows-zip -->"
# line and a "<!-- /windows-zip -->" line, in their order: README.md marks what a Windows user
# reads, so the zip's README.txt needs no text of its own.
function(tavrenso_windows_text source target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "UTF8_BOM;WINDOWS_PARTS" "" "")
  file(READ "${PROJECT_SOURCE_DIR}/${source}" content)
  if(arg_WINDOWS_PARTS)
    # Whole lines only: a mark quoted inside a line is text.
    set(begin_mark "\n<!-- windows-zip -->\n")
    set(end_mark "\n<!-- /windows-zip -->\n")
    string(LENGTH "${begin_mark}" begin_length)
    set(rest "\n${content}")
    set(content "")
    while(TRUE)
      string(FIND "${rest}" "${begin_mark}" begin)
      if(begin EQUAL -1)
        break()
      endif()
      math(EXPR begin "${begin} + ${begin_length}")
      string(SUBSTRING "${rest}" ${begin} -1 rest)
      string(FIND "${rest}" "${end_mark}" end)
      if(end EQUAL -1)
        message(FATAL_ERROR "${source}: a <!-- windows-zip --> line without its end line")
      endif()
      string(SUBSTRING "${rest}" 0 ${end} part)
      string(SUBSTRING "${rest}" ${end} -1 rest)
      string(STRIP "${part}" part)
      if(NOT content STREQUAL "")
        string(APPEND content "\n\n")
      endif()
      string(APPEND content "${part}")
    endwhile()
    if(content STREQUAL "")
      message(FATAL_ERROR "${source}: no part marked for the Windows zip")
    endif()
    string(APPEND content "\n")
  endif()
  string(REPLACE "\n" "\r\n" content "${content}")
  if(arg_UTF8_BOM)
    string(ASCII 239 187 191 bom)  # EF BB BF
    string(PREPEND content "${bom}")
  endif()
  file(WRITE "${package_dir}/${target}" "${content}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${source}")
  install(FILES "${package_dir}/${target}" DESTINATION .)
endfunction()

if(WIN32)
  # A folder to unpack anywhere and put on PATH: the programs, the example beside them,
  # README (its parts for Windows users) and licence as texts that Notepad shows.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "tavrenso-${PROJECT_VERSION}-win64")
  tavrenso_windows_text(README.md README.txt UTF8_BOM WINDOWS_PARTS)
  tavrenso_windows_text(LICENSE LICENSE.txt)
  install(FILES examples/customers.def examples/customers.csv examples/customers.tsv
                examples/customers.bat examples/furikomi.def examples/furikomi.csv DESTINATION .)
else()
  install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES examples/customers.def examples/customers.csv examples/customers.tsv
                examples/furikomi.def examples/furikomi.csv DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVRENSO_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Below the synopsis (CPACK_PACKAGE_DESCRIPTION_SUMMARY); cpack indents each line and
  # writes " ." for the empty one.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
tavrenso turns a delimited Shift-JIS text file (CSV or TSV, optionally
double-quoted) into a file of fixed-length records, item by item, as a
definition file of type letters and byte widths says. Every program of the
package comes with manual pages in English and Japanese.

tavrenso は区切り文字付きの Shift-JIS テキスト (CSV または TSV、ダブルクォート可) を、
定義ファイルの項目定義 (型と桁数) どおりの固定長レコードファイルに変換します。
どのプログラムにも英語と日本語のマニュアルページがあります。]=])
  string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  # Debian's shape of the staged files: compressed pages and changelogs, the licence in
  # the machine-readable copyright format.
  set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/debian_layout.cmake")
  set(CPACK_TAVRENSO_DOCDIR "${CMAKE_INSTALL_DOCDIR}")
  set(CPACK_TAVRENSO_MANDIR "${CMAKE_INSTALL_MANDIR}")
  set(CPACK_TAVRENSO_BINDIR "${CMAKE_INSTALL_BINDIR}")
  set(CPACK_TAVRENSO_STRIP "${CMAKE_STRIP}")
endif()

include(CPack)
