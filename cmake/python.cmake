# The Python module `ulvo`: the same static library as the program, behind a
# pybind11 binding. ULVO_PYTHON=AUTO (the default) builds it whenever pybind11
# and the Python headers are found; ON insists, OFF leaves it out.
#
# Debian's pybind11, numpy, scipy and pytest belong to the system interpreter,
# /usr/bin/python3. A python3 that comes first on PATH (pyenv, a virtualenv)
# usually has none of them, so the system one is taken unless
# -DPython_EXECUTABLE=... names another; the module is built for it and the
# Python tests run with it.
set(ULVO_PYTHON AUTO CACHE STRING "Build the Python module: AUTO, ON or OFF")
set_property(CACHE ULVO_PYTHON PROPERTY STRINGS AUTO ON OFF)

# `make python` says why when there is no module to build.
macro(ulvo_python_not_built reason)
  message(STATUS "Python module not built: ${reason}")
  add_custom_target(python
    COMMAND ${CMAKE_COMMAND} -E echo "The Python module is not built: ${reason}"
    COMMAND ${CMAKE_COMMAND} -E false)
  return()
endmacro()

if(ULVO_PYTHON STREQUAL "OFF")
  ulvo_python_not_built("ULVO_PYTHON=OFF")
endif()
# Sanitized objects cannot be loaded into an interpreter that was built
# without the sanitizer runtime.
if((ULVO_SANITIZE OR ULVO_SANITIZE_THREAD) AND ULVO_PYTHON STREQUAL "AUTO")
  ulvo_python_not_built("sanitizer build")
endif()

if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python_EXECUTABLE /usr/bin/python3 CACHE FILEPATH
      "The Python interpreter the module is built for and tested with")
endif()
find_package(Python 3 COMPONENTS Interpreter Development.Module QUIET)
if(Python_FOUND)
  find_package(pybind11 CONFIG QUIET)
endif()
if(NOT Python_FOUND OR NOT pybind11_FOUND)
  if(ULVO_PYTHON STREQUAL "ON")
    message(FATAL_ERROR "ULVO_PYTHON=ON needs pybind11 and the Python headers "
                        "(Debian: pybind11-dev python3-dev)")
  endif()
  ulvo_python_not_built("pybind11 or the Python headers not found (Debian: pybind11-dev python3-dev)")
endif()
message(STATUS "Python module built for ${Python_EXECUTABLE}")

file(GLOB ULVO_PYTHON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/python/*.cpp)
# NO_EXTRAS: no link-time optimisation and no stripping, so the module's code
# is compiled exactly as the program's is.
pybind11_add_module(ulvo_python MODULE NO_EXTRAS ${ULVO_PYTHON_SOURCES})
target_link_libraries(ulvo_python PRIVATE ulvo_core)
set_target_properties(ulvo_python PROPERTIES
  OUTPUT_NAME ulvo
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/python)
add_custom_target(python DEPENDS ulvo_python)
add_dependencies(installable ulvo_python)

# Installed into the interpreter's site directory below the install prefix:
# lib/pythonX.Y/site-packages, or dist-packages where the interpreter (Debian's)
# calls it that.
execute_process(
  COMMAND ${Python_EXECUTABLE} -c
    "import sysconfig, os; print(os.path.basename(sysconfig.get_paths()['platlib']))"
  OUTPUT_VARIABLE ulvo_site_name OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT ulvo_site_name MATCHES "^(site|dist)-packages$")
  set(ulvo_site_name site-packages)
endif()
set(ULVO_PYTHON_INSTALL_DIR
    "lib/python${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}/${ulvo_site_name}"
    CACHE STRING "Where below the install prefix the Python module goes")
install(TARGETS ulvo_python LIBRARY DESTINATION ${ULVO_PYTHON_INSTALL_DIR})

# The Python tests run with pytest from the same interpreter, against the
# module in the build tree and the program beside it.
execute_process(COMMAND ${Python_EXECUTABLE} -c "import pytest, numpy"
                RESULT_VARIABLE ulvo_pytest_missing OUTPUT_QUIET ERROR_QUIET)
if(ulvo_pytest_missing)
  message(STATUS "Python tests not registered: pytest or numpy missing for "
                 "${Python_EXECUTABLE} (Debian: python3-pytest python3-numpy)")
  return()
endif()
add_test(NAME python_module
  COMMAND ${CMAKE_COMMAND} -E env
          PYTHONPATH=${CMAKE_BINARY_DIR}/python
          ULVO_BINARY=$<TARGET_FILE:ulvo>
          ULVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}
          MPLBACKEND=Agg
          ${Python_EXECUTABLE} -m pytest -q -p no:cacheprovider
          ${CMAKE_SOURCE_DIR}/tests/python)
