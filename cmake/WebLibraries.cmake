# The WebAssembly build (preset `web`), before the libraries are looked up: where they are (built
# from Debian's sources by tools/web/build-libs.sh and cached outside the checkout) and the flags
# every translation unit needs.
if(NOT ORVANTIS_WEB_PREFIX)
  execute_process(
    COMMAND "${CMAKE_SOURCE_DIR}/tools/web/build-libs.sh"
    OUTPUT_VARIABLE ORVANTIS_WEB_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE web_libs_status)
  if(NOT web_libs_status EQUAL 0 OR NOT EXISTS "${ORVANTIS_WEB_PREFIX}/.complete")
    message(FATAL_ERROR "tools/web/build-libs.sh could not build the web libraries")
  endif()
endif()
message(STATUS "web libraries: ${ORVANTIS_WEB_PREFIX}")

list(APPEND CMAKE_FIND_ROOT_PATH "${ORVANTIS_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ORVANTIS_WEB_PREFIX}")
# emscripten's sysroot carries an SDL2 package of its own that pulls in its network port; ours
# must win.
set(SDL2_DIR "${ORVANTIS_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built for the web" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${ORVANTIS_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Debian's emcc runs JavaScript tools that find their modules (acorn) only among Debian's.
set(web_env env "NODE_PATH=/usr/share/nodejs")
set(CMAKE_C_COMPILER_LAUNCHER ${web_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${web_env})
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

# The engine and game code report bad data through exceptions they catch themselves.
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/LibcxxCompat.h")
add_link_options(-fexceptions)

# The libraries install static targets only; give them the names the desktop build links.
macro(orvantis_web_alias name)
  if(TARGET ${name}-static AND NOT TARGET ${name})
    add_library(${name} ALIAS ${name}-static)
  endif()
endmacro()
