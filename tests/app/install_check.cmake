# Installs the build into a fresh prefix and checks it as a desktop would use it: the files
# in their places, the desktop entry and the metainfo valid, and the installed game running
# from another folder with no flag pointing at its assets.
#   -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DWORK=...
file(REMOVE_RECURSE "${PREFIX}" "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

set(share "${PREFIX}/share")
foreach(f bin/tilebrawl share/tilebrawl/maps/arenas.json share/tilebrawl/fonts/OFL.txt
          share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
          share/icons/hicolor/48x48/apps/${APP_ID}.png share/icons/hicolor/128x128/apps/${APP_ID}.png
          share/icons/hicolor/256x256/apps/${APP_ID}.png)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

find_program(DESKTOP_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND "${DESKTOP_VALIDATE}" "${share}/applications/${APP_ID}.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${share}/metainfo/${APP_ID}.metainfo.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${out}${err}")
endif()

# From another folder, with no assets variable: the game finds what the install put beside it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TILEBRAWL_ASSETS
                        "${PREFIX}/bin/tilebrawl" --headless --frames 10 --seed 5
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT out MATCHES "ran 10 frames")
  message(FATAL_ERROR "the installed game did not run (status ${rc}): ${out}${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}" "${WORK}")
