#pragma once
// The data every run needs, checked once at start: the fighter skeleton, an arena to play,
// the pickups and the fonts. A run on data that does not load would play invisible
// fighters or matches on no arena, so it is refused with one line naming the file.

#include <string>

namespace tb {

// Call with the assets root set. Loads the fighter skeleton and the arena catalogue (they
// stay loaded for the run); false with `why` naming the first file that failed.
bool CheckRequiredData(std::string& why);

}  // namespace tb
