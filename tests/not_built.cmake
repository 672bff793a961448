# The one test of a build without GoogleTest: it fails and says why.
#   cmake -DWHAT=<text> -P not_built.cmake
message(FATAL_ERROR "${WHAT}")
