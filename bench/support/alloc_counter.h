#pragma once
// Counts every heap allocation of the process at malloc level (operator new, SDL, Box2D,
// SQLite and the C library alike), so a benchmark can show that a steady-state frame
// allocates nothing. Link alloc_counter.cpp into the benchmark program.

#include <atomic>

namespace tb::bench {
extern std::atomic<long long> allocations;
}
