# Adds the valgrind driver to a build of the program, without changing the
# project's own lists: scripts/valgrind configures a build folder of its own
# with -DCMAKE_PROJECT_zentravo_INCLUDE=<this file>. The driver is added
# once the whole project (and its test support library) is defined. A
# deferred call reads its arguments when it runs, so the path is written
# into it now.
cmake_language(EVAL CODE
  "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL include \"${CMAKE_CURRENT_LIST_DIR}/driver_target.cmake\")")
