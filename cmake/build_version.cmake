# Writes the build's version source: the project's version and, where the tree is a git
# checkout, its description (a build from a tarball has none and says only the version).
# Run at every build (cmake -P) so the description follows new commits; the file is
# rewritten only when its text changes, so an unchanged tree rebuilds nothing.
#   -DSOURCE_DIR=... -DOUT=... -DVERSION=...
set(description "")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" describe --tags --always --dirty
                  OUTPUT_VARIABLE description OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(description "")
  endif()
endif()
# Only what a version string may hold reaches the source.
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "" description "${description}")
set(text "// Made by cmake/build_version.cmake at build time.\n#include \"app/build_version.h\"\n\nnamespace tb {\nconst char* const kBuildVersion = \"${VERSION}\";\nconst char* const kBuildDescription = \"${description}\";\n}  // namespace tb\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
