# tavrenso_program(NAME name SOURCES files...): one program of the package. It links the
# core, carries its runtime inside, installs itself and its man pages (doc/NAME.1 and
# doc/ja/NAME.1, where they exist) with the project's version in their title line, and
# sees that version as TAVRENSO_VERSION. The packages take every installed program, so a
# new program needs this one call and nothing else.

include(GNUInstallDirs)

function(tavrenso_program)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "SOURCES")
  if(NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "tavrenso_program needs NAME and SOURCES")
  endif()
  set(name ${arg_NAME})

  # The core globs every source under src/; a program's own files (its main above all)
  # belong to the program alone.
  set(own_sources)
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    list(APPEND own_sources "${source}")
  endforeach()
  get_target_property(core_files tavrenso_core SOURCES)
  list(REMOVE_ITEM core_files ${own_sources})
  set_property(TARGET tavrenso_core PROPERTY SOURCES ${core_files})

  add_executable(${name} ${own_sources})
  target_link_libraries(${name} PRIVATE tavrenso_core)
  target_compile_definitions(${name} PRIVATE TAVRENSO_VERSION="${PROJECT_VERSION}")
  if(TAVRENSO_STATIC_RUNTIME AND WIN32)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  elseif(TAVRENSO_STATIC_RUNTIME)
    target_link_options(${name} PRIVATE -static-libgcc -static-libstdc++)
  endif()

  if(WIN32)
    # The Windows package is one folder: the programs stand beside the data they convert.
    install(TARGETS ${name} RUNTIME DESTINATION .)
    return()
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(lang IN ITEMS en ja)
    if(lang STREQUAL "en")
      set(page_dir doc)
      set(man_dir man1)
    else()
      set(page_dir doc/${lang})
      set(man_dir ${lang}/man1)
    endif()
    set(page "${PROJECT_SOURCE_DIR}/${page_dir}/${name}.1")
    if(NOT EXISTS "${page}")
      continue()
    endif()
    # Each page's .TH line names "@PROJECT_VERSION@"; the installed copy names the version.
    set(versioned "${PROJECT_BINARY_DIR}/man/${man_dir}/${name}.1")
    configure_file("${page}" "${versioned}" @ONLY)
    install(FILES "${versioned}" DESTINATION ${CMAKE_INSTALL_MANDIR}/${man_dir})
  endforeach()
endfunction()
