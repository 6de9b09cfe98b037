# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files of the .deb, before they are
# packed, to give them the shape Debian asks of a package:
# - programs stripped as Debian strips them: cpack's strip leaves the compilers' notes in
#   the .comment and .note sections;
# - manual pages and changelogs gzipped with -n -9 (no name or time stored inside, so the
#   same sources give the same bytes);
# - the licence as usr/share/doc/tavrenso/copyright in the machine-readable format;
# - beside the project's changelog (changelog.gz, from CHANGELOG.md), the package's own in
#   Debian's format (changelog.Debian.gz), one entry per released version.
# A plain `cmake --install` keeps the pages, CHANGELOG.md and LICENSE as they are.
cmake_policy(VERSION 3.20)

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/${CPACK_TAVRENSO_DOCDIR}")

function(gzip_best file)
  execute_process(COMMAND gzip -n -9 -f "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file}: ${status}")
  endif()
endfunction()

file(GLOB programs "${root}/${CPACK_TAVRENSO_BINDIR}/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_TAVRENSO_STRIP}" --remove-section=.comment --remove-section=.note
                          "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE pages "${root}/${CPACK_TAVRENSO_MANDIR}/*.1")
foreach(page IN LISTS pages)
  gzip_best("${page}")
endforeach()

# copyright: the licence's permission text, each line indented, empty lines as " ."
file(READ "${doc}/LICENSE" licence)
file(REMOVE "${doc}/LICENSE")
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE: no copyright line")
endif()
set(holder "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 permission)
string(STRIP "${permission}" permission)
string(REPLACE "\n\n" "\n.\n" permission "${permission}")
string(REPLACE "\n" "\n " permission "${permission}")
file(WRITE "${doc}/copyright" "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}

Files: *
Copyright: ${holder}
License: Expat
 ${permission}
")

# changelog.Debian: from the "## [VERSION] - DATE" sections of CHANGELOG.md, with their
# "### Kind" headings and "- item" lines (continued by lines indented two spaces).
file(STRINGS "${doc}/CHANGELOG.md" lines ENCODING UTF-8)
file(RENAME "${doc}/CHANGELOG.md" "${doc}/changelog")
gzip_best("${doc}/changelog")
set(debian_log "")
set(entry "")
set(trailer "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## \\[([0-9][^]]*)\\] - ([0-9]+-[0-9]+-[0-9]+)")
    string(APPEND debian_log "${entry}${trailer}")
    execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2}" OUTPUT_VARIABLE date
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(entry "${CPACK_PACKAGE_NAME} (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n\n")
  elseif(line MATCHES "^## ")
    string(APPEND debian_log "${entry}${trailer}")  # an unreleased section: left out
    set(entry "")
    set(trailer "")
  elseif(NOT trailer)  # outside a released version: left out
  elseif(line MATCHES "^### (.+)")
    string(APPEND entry "  * ${CMAKE_MATCH_1}:\n")
  elseif(line MATCHES "^- (.+)")
    string(APPEND entry "    - ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  +(.+)")
    string(APPEND entry "      ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(APPEND debian_log "${entry}${trailer}")
string(STRIP "${debian_log}" debian_log)
file(WRITE "${doc}/changelog.Debian" "${debian_log}\n")
gzip_best("${doc}/changelog.Debian")
