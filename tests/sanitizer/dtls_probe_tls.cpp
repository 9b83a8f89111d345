// A library with thread-local data of its own, for dtls_exit_probe. Loaded
// with dlopen, its TLS block is made on each thread's first use.
extern "C" __attribute__((visibility("default"))) void* Dtls_Probe_Block() {
  static thread_local char block[24];
  return block;
}
