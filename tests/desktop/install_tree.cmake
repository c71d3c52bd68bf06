# Installs the build tree into a scratch root, as `cmake --install` does for users, then
# checks what was installed.
#   -DBUILD=<build folder> -DROOT=<scratch folder> plus what installed_program.cmake takes
file(REMOVE_RECURSE ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${ROOT}/usr
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/installed_program.cmake)
