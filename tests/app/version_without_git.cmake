# A build from a tarball (no git) still says its version, with an empty description.
#   -DSCRIPT=cmake/build_version.cmake -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tree")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/tree -DOUT=${WORK}/version.cpp -DVERSION=9.8.7
                -P "${SCRIPT}" RESULT_VARIABLE rc)
file(READ "${WORK}/version.cpp" text)
if(NOT rc EQUAL 0 OR NOT text MATCHES "kBuildVersion = \"9\\.8\\.7\"" OR NOT text MATCHES "kBuildDescription = \"\"")
  message(FATAL_ERROR "without git the version source reads: ${text}")
endif()
file(REMOVE_RECURSE "${WORK}")
