# Runs after each build of a test executable (see quillory_register_classes): asks it for its
# classes and writes one ctest entry per class, <folder>.<Class>, to OUTPUT, which ctest
# includes. Labels: the kind (core or windows) and the folder.
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(COMMAND ${EXECUTABLE} -classes
  OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} -classes failed (${result}): ${errors}")
endif()
string(REGEX MATCHALL "[^\n]+" classes "${listed}")
if(NOT classes)
  message(FATAL_ERROR "${EXECUTABLE} registers no test class")
endif()

set(entries "")
foreach(class IN LISTS classes)
  set(name "${FOLDER}.${class}")
  string(APPEND entries "add_test([=[${name}]=] [=[${EXECUTABLE}]=] [=[${class}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES LABELS [=[${KIND};${FOLDER}]=] TIMEOUT ${TIMEOUT}"
    " WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=]")
  if(KIND STREQUAL "windows")
    string(APPEND entries " ENVIRONMENT QT_QPA_PLATFORM=offscreen")
  endif()
  string(APPEND entries ")\n")
endforeach()
file(WRITE "${OUTPUT}" "${entries}")
