/*
 * Replaces malloc, calloc and realloc with versions that raise a shared counter while a flag is
 * set, then pass the request to glibc's own __libc_ functions. Starting clears the count before
 * raising the flag; stopping lowers the flag before reading the count.
 */
#include "support/malloc_count.h"

#include <atomic>
#include <cstddef>

namespace {
// Both are constant-initialized, so a malloc during static construction can already read them.
std::atomic<bool> counting{false};
std::atomic<int> mallocs{0};
}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__, hence the
// two tests.
#define TB_MALLOC_IS_THE_SANITIZERS 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(TB_MALLOC_IS_THE_SANITIZERS)
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* malloc(size_t n) {
  if (counting.load(std::memory_order_relaxed)) mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t a, size_t b) {
  if (counting.load(std::memory_order_relaxed)) mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(a, b);
}
extern "C" void* realloc(void* p, size_t n) {
  if (counting.load(std::memory_order_relaxed)) mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
const bool tb::test::kCanCountMallocs = true;
#else
const bool tb::test::kCanCountMallocs = false;
#endif

namespace tb::test {

void StartCountingMallocs() {
  mallocs = 0;
  counting = true;
}

int StopCountingMallocs() {
  counting = false;
  return mallocs.load();
}

}  // namespace tb::test
