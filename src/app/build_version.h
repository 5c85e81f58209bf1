#pragma once
// The version of this build (the project's) and the git description of the tree it was built
// from (empty for a build outside git, from a tarball).

#include <string>

namespace tb {

extern const char* const kBuildVersion;
extern const char* const kBuildDescription;

// "tilebrawl 0.1.0 (git 1a2b3c4)", or "tilebrawl 0.1.0" without a description.
std::string VersionLine();

}  // namespace tb
