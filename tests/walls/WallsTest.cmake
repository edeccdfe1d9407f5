# The walls of cmake/Walls.cmake, tried on small projects of their own: an allowed graph
# configures, and a forbidden link (direct, through another library, behind $<LINK_ONLY>)
# or a forbidden include stops the configure with a message that names the wall.
# cmake -DWALLS=cmake/Walls.cmake -DWORK=dir -P WallsTest.cmake

# expect: "pass", or the text the configure's error must hold.
function(walls_case name expect body)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/src/addin ${dir}/src/environment)
  file(WRITE ${dir}/src/addin/Addin.h "#pragma once\n")
  file(WRITE ${dir}/src/environment/Clean.h "#pragma once\n#include \"protocol/Message.h\"\n")
  file(WRITE ${dir}/src/environment/Reaching.h "#pragma once\n  #  include \"addin/Addin.h\"\n")
  file(WRITE ${dir}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\nproject(walls LANGUAGES NONE)\ninclude([=[${WALLS}]=])\n${body}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " err "${err}")
  if(expect STREQUAL "pass")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: the configure failed but should pass: ${err}")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${name}: the configure passed but the wall should stop it")
  elseif(NOT err MATCHES "${expect}")
    message(SEND_ERROR "${name}: stopped, but not by the wall (${expect}): ${err}")
  endif()
endfunction()

set(graph "
add_library(core INTERFACE)
add_library(protocol INTERFACE)
target_link_libraries(protocol INTERFACE core)
add_library(ui INTERFACE)
target_link_libraries(ui INTERFACE core protocol)
add_library(environment INTERFACE)
target_link_libraries(environment INTERFACE core protocol)
")

walls_case(allowed pass "${graph}
quillory_forbid_links(environment ui)
quillory_forbid_links(core protocol ui environment)")
walls_case(direct "environment must not link ui" "${graph}
target_link_libraries(environment INTERFACE ui)
quillory_forbid_links(environment ui)")
walls_case(through_another "core must not link ui" "${graph}
add_library(helper INTERFACE)
target_link_libraries(helper INTERFACE ui)
target_link_libraries(core INTERFACE helper)
quillory_forbid_links(core ui)")
walls_case(link_only "environment must not link ui" "${graph}
set_property(TARGET protocol APPEND PROPERTY INTERFACE_LINK_LIBRARIES \"$<LINK_ONLY:ui>\")
quillory_forbid_links(environment ui)")
walls_case(alias "environment must not link ui" "${graph}
add_library(walls::ui ALIAS ui)
target_link_libraries(environment INTERFACE walls::ui)
quillory_forbid_links(environment ui)")
walls_case(clean_include pass "${graph}
target_sources(environment PRIVATE src/environment/Clean.h)
quillory_forbid_includes(environment addin mainwindow)")
walls_case(forbidden_include "environment must not include addin/" "${graph}
target_sources(environment PRIVATE src/environment/Clean.h src/environment/Reaching.h)
quillory_forbid_includes(environment addin mainwindow)")
