// A library with thread-local data, opened with dlopen: glibc gives each
// thread a block for it from malloc on first use.
thread_local char kept[24];

extern "C" char* TouchThreadLocal() {
  kept[0] = 1;
  return kept;
}
