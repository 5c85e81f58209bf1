# Runs the viewer offscreen and checks that it wrote a PNG, and that a bad selection fails.
# A name of its own per run: runs of the same build tree side by side must not share it.
string(RANDOM LENGTH 8 run)
string(REGEX REPLACE "\\.png$" "-${run}.png" OUT "${OUT}")
file(REMOVE ${OUT})
execute_process(COMMAND ${EXE} --scene viewer --skin Jinx --weapon diamond_sword --anim attack_1 --hat 5
                        --frames 5 --screenshot ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "viewer screenshot exited ${rc}: ${err}")
endif()
file(READ ${OUT} head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${OUT} is not a PNG")
endif()
file(SIZE ${OUT} size)
if(size LESS 10000)
  message(FATAL_ERROR "${OUT} is suspiciously small (${size} bytes)")
endif()
execute_process(COMMAND ${EXE} --scene viewer --skin Nobody --screenshot ${OUT}.bad RESULT_VARIABLE rc2 ERROR_VARIABLE err2)
if(rc2 EQUAL 0 OR NOT err2 MATCHES "no skin 'Nobody'")
  message(FATAL_ERROR "an unknown skin should fail with a message, got ${rc2}: ${err2}")
endif()
file(REMOVE ${OUT} ${OUT}.bad)
