// Ends normally after a library's thread-local block was placed 16 bytes into
// a page, where the sanitizer runtime's __tls_get_addr handling mistakes it
// for a block with an old glibc's header and LeakSanitizer's tracer faults at
// exit. The test command turns that handling off; this program fails (status
// 6, "Tracer caught signal 11") when it is on. Exit 77: the block could not
// be placed there, so nothing was shown.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // Blocks of the thread-local block's size come one after another from the
  // same region: fill it until the next one starts 16 bytes into a page.
  constexpr std::uintptr_t kPage = 4096;
  std::vector<void*> kept;
  kept.reserve(1 << 16);
  void* previous = nullptr;
  for (int i = 0; i < (1 << 16); ++i) {
    void* block = std::malloc(24);
    kept.push_back(block);
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    if (previous != nullptr) {
      const auto step = address - reinterpret_cast<std::uintptr_t>(previous);
      if ((address + step) % kPage == 16) break;
    }
    previous = block;
  }
  void* library = dlopen(argv[1], RTLD_NOW);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  auto* touch = reinterpret_cast<char* (*)()>(dlsym(library, "TouchThreadLocal"));
  if (touch == nullptr) return 2;
  const auto block = reinterpret_cast<std::uintptr_t>(touch());
  for (void* filler : kept) std::free(filler);
  if (block % kPage != 16) {
    std::fprintf(stderr, "the thread-local block landed at %ju into its page\n",
                 static_cast<std::uintmax_t>(block % kPage));
    return 77;
  }
  return 0;
}
