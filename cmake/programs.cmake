# tavrenso_program(NAME name LIBRARY lib SOURCES files...): one program of the package: its
# entry point over its own library (which links the core). It carries its runtime inside, installs itself and its man pages (doc/NAME.1 and
# doc/ja/NAME.1, where they exist) with the project's version in their title line, and
# sees that version as TAVRENSO_VERSION. The packages take every installed program, so a
# new program needs this one call and nothing else.

include(GNUInstallDirs)

function(tavrenso_program)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;LIBRARY" "SOURCES")
  if(NOT arg_NAME OR NOT arg_LIBRARY OR NOT arg_SOURCES)
    message(FATAL_ERROR "tavrenso_program needs NAME, LIBRARY and SOURCES")
  endif()
  set(name ${arg_NAME})

  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARY})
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
