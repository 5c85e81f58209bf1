#pragma once
// Counts heap allocations made through operator new, so a benchmark can show that a
// steady-state frame allocates nothing. Link alloc_counter.cpp into the benchmark program.

#include <atomic>

namespace tb::bench {
extern std::atomic<long long> allocations;
}
