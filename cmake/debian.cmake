# Building the way a Debian package is built: for the Debian architecture the compiler targets,
# with dpkg-buildflags' hardening flags, and dated by the changelog's newest entry.

# The Debian architecture (amd64, arm64, ...) of the programs, read off the compiler, so a cross
# compiler's package is named and marked for its target and its libraries are that target's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE suite_target_triplet
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND dpkg-architecture -t ${suite_target_triplet} -q DEB_HOST_ARCH
  OUTPUT_VARIABLE suite_debian_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                                    COMMAND_ERROR_IS_FATAL ANY)

# Debian's build flags: FORTIFY, the stack protector, RELRO, BIND_NOW and the source folder
# mapped out of the debug information. A sanitizer build keeps its own flags.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(suite_debian_flags_default OFF)
else()
  set(suite_debian_flags_default ON)
endif()
option(SUITE_DEBIAN_BUILD_FLAGS "Compile and link with dpkg-buildflags (hardening=+all)"
       ${suite_debian_flags_default})
if(SUITE_DEBIAN_BUILD_FLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run in the source folder, which -ffile-prefix-map then maps to ".".
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              DEB_HOST_ARCH=${suite_debian_arch} dpkg-buildflags --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
  # The compiler runs in the build folder, which reaches the debug information (and so every
  # program's build ID) too, wherever it is.
  add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()

# The date of the changelog's newest entry stands in for the build's, as in Debian's own
# package builds, so that two builds of one commit make the same package.
execute_process(
  COMMAND dpkg-parsechangelog -l ${PROJECT_SOURCE_DIR}/packaging/changelog -S Timestamp
  OUTPUT_VARIABLE suite_changelog_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND dpkg-parsechangelog -l ${PROJECT_SOURCE_DIR}/packaging/changelog -S Maintainer
  OUTPUT_VARIABLE suite_maintainer OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE " *<.*" "" suite_maintainer_name "${suite_maintainer}")
execute_process(
  COMMAND date -u -d @${suite_changelog_epoch} +%Y-%m-%d OUTPUT_VARIABLE suite_release_date
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# Usage: suite_debian_library_dependency(soname variable). Sets `variable` to the Depends entry
# of the package that holds the shared library `soname` for the programs' architecture, as
# dpkg-shlibdeps writes it from that package's shlibs file: for the libraries the programs load
# with dlopen, where dpkg-shlibdeps, reading only what they link, cannot see them.
function(suite_debian_library_dependency soname variable)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${soname} OUTPUT_VARIABLE file
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${file}")
    message(FATAL_ERROR "${soname} is not installed for ${suite_debian_arch}")
  endif()
  # Looked up by its multiarch folder and name: the package may have put it in /lib or /usr/lib.
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(multiarch ${folder} NAME)
  execute_process(COMMAND dpkg-query -S "*/${multiarch}/${soname}" OUTPUT_VARIABLE owners
                  RESULT_VARIABLE failed ERROR_QUIET)
  string(REGEX MATCH "(^|\n)([^:, \n]+)(:${suite_debian_arch})?: [^\n]*/${soname}" owner
               "${owners}")
  if(failed OR NOT owner)
    message(FATAL_ERROR "no package of ${suite_debian_arch} holds ${soname}: ${owners}")
  endif()
  set(package ${CMAKE_MATCH_2}${CMAKE_MATCH_3})
  execute_process(COMMAND dpkg-query --control-show ${package} shlibs
                  OUTPUT_VARIABLE shlibs COMMAND_ERROR_IS_FATAL ANY)
  # libpng16.so.16 is "libpng16 16 <dependency>" there.
  string(REGEX REPLACE "^(.+)\\.so\\.(.+)$" "\\1 \\2" name_version ${soname})
  string(REGEX REPLACE "([.+])" "\\\\\\1" name_version "${name_version}")
  string(REGEX MATCH "(^|\n)${name_version} ([^\n]+)" line "${shlibs}")
  if(NOT line)
    message(FATAL_ERROR "${package}'s shlibs file names no ${soname}")
  endif()
  set(${variable} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
