# What the Windows build does differently (included by the top-level CMakeLists.txt under
# WIN32): a flat folder for the zip, console programs throughout (but the explore launchers),
# no benchmarks, SDL.dll and the font beside the programs, SDL_ttf linked in, resources in each
# program and text files for Windows users.

# The zip holds one folder: the programs, SDL.dll and the font side by side (Windows finds a DLL
# beside its program), README-windows.txt with the viewers' pictures in docs/, and LICENSE.txt.
set(CMAKE_INSTALL_BINDIR . CACHE PATH "Where the programs go")
# FindSDL links MinGW programs with -mwindows, which takes the console away: the viewers keep
# the console they were started from, so their one-line failure message is seen.
set(MINGW32_LIBRARY mingw32 -mconsole CACHE STRING "MinGW's start-up library and subsystem")
set(SUITE_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks under bench/")

find_file(SUITE_SDL_DLL SDL.dll PATH_SUFFIXES bin REQUIRED)
# The programs and the tests run from the build folder under wine as they will from the zip.
file(COPY ${SUITE_SDL_DLL} DESTINATION ${PROJECT_BINARY_DIR}/bin)
install(FILES ${SUITE_SDL_DLL} DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs FILES_MATCHING PATTERN "*.png")

# SDL_ttf and FreeType, static libraries that tools/windows.sh builds: link SDL::ttf (SDL::SDL
# and FreeType come with it) and include <SDL_ttf.h>.
find_library(SUITE_SDL_TTF_LIBRARY SDL_ttf REQUIRED)
find_library(SUITE_FREETYPE_LIBRARY freetype REQUIRED)
# FreeType reads compressed fonts through the prefix's zlib, libpng's.
find_package(ZLIB REQUIRED)
add_library(SDL::ttf STATIC IMPORTED)
set_target_properties(
  SDL::ttf PROPERTIES IMPORTED_LOCATION ${SUITE_SDL_TTF_LIBRARY}
                      INTERFACE_LINK_LIBRARIES "${SUITE_FREETYPE_LIBRARY};ZLIB::ZLIB;SDL::SDL")
# The status area's font, DejaVuSansMono.ttf beside the programs, as beside SDL.dll.
set(SUITE_WINDOWS_FONT /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
    CACHE FILEPATH "The font the zip ships for explore mode's status area (fonts-dejavu-core)")
if(NOT EXISTS ${SUITE_WINDOWS_FONT})
  message(FATAL_ERROR "no font ${SUITE_WINDOWS_FONT}: Debian's fonts-dejavu-core has it")
endif()
file(COPY ${SUITE_WINDOWS_FONT} DESTINATION ${PROJECT_BINARY_DIR}/bin)
install(FILES ${SUITE_WINDOWS_FONT} DESTINATION .)

set(SUITE_WINDOWS_NOTICES
    ""
    CACHE
      FILEPATH
      "What LICENSE.txt says of the libraries the programs link and ship with (tools/windows.sh)")

# `text` written to `file` with Windows' line ends, for the programs' own text files.
function(suite_write_windows_text file text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${file} "${text}")
endfunction()

# The zip's text files, for a Windows user: how to run the programs, and every licence.
function(suite_windows_text_files)
  set(VERSION ${suite_version})
  file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/README-windows.txt.in readme)
  string(CONFIGURE "${readme}" readme @ONLY)
  suite_write_windows_text(${PROJECT_BINARY_DIR}/README-windows.txt "${readme}")
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  set(licence "The trisum suite\n================\n\n${licence}")
  if(SUITE_WINDOWS_NOTICES)
    file(READ ${SUITE_WINDOWS_NOTICES} notices)
    string(APPEND licence "\n\n${notices}")
  endif()
  suite_write_windows_text(${PROJECT_BINARY_DIR}/LICENSE.txt "${licence}")
  set_property(
    DIRECTORY APPEND
    PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/README-windows.txt.in
             ${SUITE_WINDOWS_NOTICES})
  install(FILES ${PROJECT_BINARY_DIR}/README-windows.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
          DESTINATION .)
endfunction()

# Each program's resources (called by suite_program): version information from the changelog,
# a manifest (aware of each screen's scale), and for the viewers the icon of their menu entries,
# the PNG files of packaging/icons as they are (Windows reads PNG icons).
set(suite_windows_descriptions
    "trisum_view=Two coloured lattices of sums of two triangular numbers"
    "trigrid_view=Residues of sums of two triangular numbers on a grid"
    "trisum_pairs=Ways of writing a number as a sum of two triangular numbers"
    "triples_1000=Primitive Pythagorean triples below 1000"
    "triples_10000=Primitive Pythagorean triples below 10000"
    "triples_sorted=Primitive Pythagorean triples sorted by hypotenuse"
    "trisum_view_explore=trisum_view in explore mode, started without a console"
    "trigrid_view_explore=trigrid_view in explore mode, started without a console")
set(suite_windows_icon_sizes 48 128)

# Usage: suite_windows_resources(target [ICON viewer]): a program carries its own icon, if it has
# one, or that of `viewer`; its file name is the target's OUTPUT_NAME where it has one.
function(suite_windows_resources name)
  cmake_parse_arguments(PARSE_ARGV 1 resources "" ICON "")
  set(icon_name ${name})
  if(resources_ICON)
    set(icon_name ${resources_ICON})
  endif()
  get_target_property(PROGRAM ${name} OUTPUT_NAME)
  if(NOT PROGRAM)
    set(PROGRAM ${name})
  endif()
  set(ASSEMBLY ${name}) # a manifest's assembly name has no blanks
  set(DESCRIPTION "")
  foreach(entry IN LISTS suite_windows_descriptions)
    if(entry MATCHES "^${name}=(.*)$")
      set(DESCRIPTION "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT DESCRIPTION)
    message(FATAL_ERROR "no description of ${name} for its Windows version information")
  endif()
  set(VERSION ${suite_version})
  string(REGEX MATCHALL "[0-9]+" numbers "${suite_version}")
  list(APPEND numbers 0 0 0 0)
  list(SUBLIST numbers 0 4 numbers)
  list(JOIN numbers "," VERSION_NUMBERS)
  list(JOIN numbers "." VERSION_DOTS)
  set(COPYRIGHT "${suite_copyright}")
  set(MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${MANIFEST} @ONLY)

  # A viewer's icon as Windows keeps one: each image a resource of type RT_ICON (3), and a
  # directory of them of type RT_GROUP_ICON (14): a width and height byte each (0x3030 for
  # 48 x 48), colours and planes, 32 bits a pixel, the image's size and its resource number.
  set(ICON "")
  set(icon_png ${PROJECT_SOURCE_DIR}/packaging/icons/128x128/${icon_name}.png)
  if(EXISTS ${icon_png})
    set(entries "")
    set(number 0)
    foreach(size IN LISTS suite_windows_icon_sizes)
      math(EXPR number "${number} + 1")
      set(png ${PROJECT_SOURCE_DIR}/packaging/icons/${size}x${size}/${icon_name}.png)
      file(SIZE ${png} bytes)
      math(EXPR size_word "${size} * 257" OUTPUT_FORMAT HEXADECIMAL)
      string(APPEND ICON "${number} 3 \"${png}\"\n")
      string(APPEND entries "  ${size_word}, 0, 1, 32, ${bytes}L, ${number},\n")
      set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc APPEND PROPERTY OBJECT_DEPENDS
                                                                                 ${png})
    endforeach()
    list(LENGTH suite_windows_icon_sizes count)
    string(REGEX REPLACE ",\n$" "\n" entries "${entries}")
    string(APPEND ICON "// The icon group: reserved, type 1 (icons), ${count} images.\n"
           "1 14\nBEGIN\n  0, 1, ${count},\n${entries}END\n")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc @ONLY)
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc APPEND PROPERTY OBJECT_DEPENDS
                                                                             ${MANIFEST})
endfunction()
