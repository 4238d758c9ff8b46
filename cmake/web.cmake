# The page (web/, `make web`): ulvo compiled to WebAssembly by emscripten,
# into web/ of the build directory. Built with everything else where
# emscripten is installed (AUTO, the default), or left out (OFF: the other
# builds of the test suite, which would only build the same page again).
set(ULVO_WEB AUTO CACHE STRING "Build the page with emscripten: AUTO or OFF")
set_property(CACHE ULVO_WEB PROPERTY STRINGS AUTO OFF)
set(ULVO_WEB_PAGE ${CMAKE_BINARY_DIR}/web/ulvo.html)

if(ULVO_WEB)
  find_program(ULVO_EMCMAKE emcmake)
endif()
if(ULVO_WEB AND ULVO_EMCMAKE)
  # Debian's em++ finds its JavaScript helpers only in Debian's node path
  # when the node first on PATH is another one.
  set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web/CMakeCache.txt
    COMMAND ${web_env} ${ULVO_EMCMAKE} ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR}/web
            -B ${CMAKE_BINARY_DIR}/web -DCMAKE_BUILD_TYPE=Release
    COMMENT "Configuring the page's WebAssembly build")
  # Always looked at: the inner build knows what changed. Under make it is a
  # make of its own that shares the outer one's jobs.
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(web_build $(MAKE) -C ${CMAKE_BINARY_DIR}/web)
  else()
    set(web_build ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}/web)
  endif()
  add_custom_target(web ALL
    COMMAND ${web_env} ${web_build}
    DEPENDS ${CMAKE_BINARY_DIR}/web/CMakeCache.txt
    COMMENT "The page: ${ULVO_WEB_PAGE}")
elseif(ULVO_WEB)
  message(STATUS "emscripten not found: the page (web/) is not built")
endif()
