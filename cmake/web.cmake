# What the web build does differently (included by the top-level CMakeLists.txt under
# EMSCRIPTEN; tools/web.sh configures it with emcmake): SDL 1.2 is emscripten's own, the viewers
# become pages of the site in <build>/site, and each console program is built twice, as a module
# for the site's console page and as a program for node in <build>/node.
#   emcmake cmake -S . -B build-web && cmake --build build-web

# Emscripten's SDL 1.2 API is part of its runtime, a JavaScript library over the page's canvas:
# its headers come with the compiler and nothing is linked.
add_library(SDL::SDL INTERFACE IMPORTED)

set(SUITE_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks under bench/")
set(suite_site_dir ${PROJECT_BINARY_DIR}/site)
set(suite_node_dir ${PROJECT_BINARY_DIR}/node)

set(suite_viewers trisum_view trigrid_view)

# For every program: the exit status as the program returns it (the runtime ends with main), and
# the standard streams through emscripten's file system, which hands on every byte as written
# (its plainer output hands on whole lines and gives the last one a newline of its own). The
# HTML minifier of Debian's emscripten fails on any page, so pages are left as written.
set(suite_web_link_options -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sMINIFY_HTML=0)

# The viewers' pages. A wait sleeps until the page's next event: ASYNCIFY lets the program's
# stack unwind to the browser and come back. Calls through a function pointer are left as they
# are, as no wait is reached through one but viewer::run's call of the viewer's show or explore
# (apps/common/viewer_main.h): that function, and main where it is inlined, are named for the
# instrumenting (names as in the module's names section; an optimized build inlines it, and the
# linker says that its name matched nothing). Memory grows for a larger canvas.
set(suite_web_viewer_options
    -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_ADD=main,*viewer::run*"
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web)

# triples_sorted keeps its table and the sort's working storage for the largest bound in static
# arrays (51 MB), beyond the default 16 MB of memory a program starts with.
set(suite_web_options_triples_sorted -sINITIAL_MEMORY=64MB)

# Called by suite_program (apps/CMakeLists.txt) for each program.
function(suite_web_program name)
  target_link_options(${name} PRIVATE ${suite_web_link_options} ${suite_web_options_${name}})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${suite_site_dir})
  if(name IN_LIST suite_viewers)
    # <name>.html (from web/<name>.html), <name>.js and <name>.wasm; the page's script
    # (web/viewer.js) goes into <name>.js ahead of the program.
    set(shell ${PROJECT_SOURCE_DIR}/web/${name}.html)
    set(page_script ${PROJECT_SOURCE_DIR}/web/viewer.js)
    set_target_properties(${name} PROPERTIES SUFFIX .html)
    target_link_options(${name} PRIVATE ${suite_web_viewer_options} "SHELL:--shell-file ${shell}"
                        "SHELL:--pre-js ${page_script}")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${shell} ${page_script})
  else()
    # <name>.js and <name>.wasm for the console page, which runs the program afresh in a Web
    # Worker for each command line: run_<name>({arguments: [...], ...}) gives a promise of the
    # finished module.
    target_link_options(${name} PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=run_${name}
                        -sEXPORTED_RUNTIME_METHODS=FS -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1)
    # Its twin for node is made once the program's folder has given it all its settings.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL suite_web_node_program [[${name}]])")
  endif()
endfunction()

# <build>/node/<name>.js, one file with the program inside, run as `node <name>.js [option]...`:
# the real file system and standard streams of the process (NODERAWFS) and its exit status;
# web/node.js runs ahead of it.
function(suite_web_node_program name)
  get_target_property(sources ${name} SOURCES)
  add_executable(${name}_node ${sources})
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES LINK_LIBRARIES)
    get_target_property(value ${name} ${property})
    if(value)
      set_property(TARGET ${name}_node PROPERTY ${property} ${value})
    endif()
  endforeach()
  set_target_properties(${name}_node PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY
                                                                    ${suite_node_dir})
  set(page_script ${PROJECT_SOURCE_DIR}/web/node.js)
  target_link_options(
    ${name}_node
    PRIVATE
    ${suite_web_link_options}
    ${suite_web_options_${name}}
    -sENVIRONMENT=node
    -sNODERAWFS=1
    -sSINGLE_FILE=1
    -sALLOW_MEMORY_GROWTH=1
    "SHELL:--pre-js ${page_script}")
  set_property(TARGET ${name}_node APPEND PROPERTY LINK_DEPENDS ${page_script})
endfunction()
