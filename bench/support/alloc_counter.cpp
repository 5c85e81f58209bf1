#include "support/alloc_counter.h"

#include <cstddef>

namespace tb::bench {
std::atomic<long long> allocations{0};
}

// Every heap allocation of the process goes through malloc and its kin, whoever asks: our
// code (operator new), SDL, Box2D, SQLite, the C library. Defined in the benchmark program,
// these take the place of the C library's for the shared libraries too, count, and hand on
// to glibc's own. Sanitizer builds keep their own allocator and count nothing.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

namespace {
inline void CountOne() { tb::bench::allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

void* malloc(std::size_t size) {
  CountOne();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  CountOne();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  CountOne();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  CountOne();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  CountOne();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  CountOne();
  *out = __libc_memalign(alignment, size);
  return *out ? 0 : 12;  // ENOMEM
}
}
#endif
