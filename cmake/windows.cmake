# What the Windows build does differently (included by the top-level CMakeLists.txt under
# WIN32): a flat folder for the zip, console programs throughout, no benchmarks, and SDL.dll
# beside the programs.

# The zip holds one folder: the programs and SDL.dll side by side (Windows finds a DLL beside
# its program), the README with its pictures in docs/, and the licence.
set(CMAKE_INSTALL_BINDIR . CACHE PATH "Where the programs go")
# FindSDL links MinGW programs with -mwindows, which takes the console away: the viewers keep
# the console they were started from, so their one-line failure message is seen.
set(MINGW32_LIBRARY mingw32 -mconsole CACHE STRING "MinGW's start-up library and subsystem")
set(SUITE_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks under bench/")

find_file(SUITE_SDL_DLL SDL.dll PATH_SUFFIXES bin REQUIRED)
# The programs and the tests run from the build folder under wine as they will from the zip.
file(COPY ${SUITE_SDL_DLL} DESTINATION ${PROJECT_BINARY_DIR}/bin)
install(FILES ${SUITE_SDL_DLL} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs FILES_MATCHING PATTERN "*.png")
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
endif()
