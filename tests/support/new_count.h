#pragma once
// Every `operator new` of the program counted while on, for tests that a frame of the game's
// own code allocates nothing (libraries' mallocs are malloc_count.h's).

namespace tb::test {

// Starts counting from zero.
void StartCountingNews();
// Stops and returns the allocations since the start.
int StopCountingNews();

}  // namespace tb::test
