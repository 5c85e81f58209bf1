#pragma once
// Every malloc of the process counted while on (SDL_ttf, FreeType, HarfBuzz and the PNG
// decoder included), for tests that a frame allocates nothing. A test binary that uses it
// has malloc replaced; in the sanitizer's builds malloc is the sanitizer's and nothing is
// counted (kCanCountMallocs is false: skip).

namespace tb::test {

extern const bool kCanCountMallocs;
// Starts counting from zero.
void StartCountingMallocs();
// Stops and returns the mallocs since the start.
int StopCountingMallocs();

}  // namespace tb::test
