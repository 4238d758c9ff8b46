# Sourced by build.sh and coverage.sh: the sources of the harness's build
# (the library and the harness; the Python module and the page's entry are
# left out, as the harness runs the program), and Eigen 3's headers where
# they are installed, so that the fuzzer reaches the eddy-current and
# self-resonance solves as the CMake build does.
sources="$(find src -name '*.cpp' ! -path src/app/main.cpp ! -path 'src/python/*' ! -path 'src/web/*') fuzz/fuzz_ulvo.cpp"
eigen=""
if [ -f /usr/include/eigen3/Eigen/Dense ]; then
  eigen="-isystem /usr/include/eigen3 -DULVO_HAVE_EIGEN"
else
  echo "Eigen 3 not found (libeigen3-dev): the eddy-current solve is left out" >&2
fi
