# Runs EXE with an unknown flag and checks the exit status and the usage text.
execute_process(COMMAND ${EXE} --no-such-flag RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL ${EXPECT})
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT}")
endif()
if(NOT err MATCHES "usage: tilebrawl")
  message(FATAL_ERROR "no usage text on stderr: ${err}")
endif()
