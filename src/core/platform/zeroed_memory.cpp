/*
 * Holds one anonymous mapping for the object's lifetime.
 */
#include "core/platform/zeroed_memory.h"

#include <sys/mman.h>

#include <new>

namespace sheetline {

// Bytes must stay declared before Memory, whose mmap reads it; mmap refuses length 0.
TZeroedMemory::TZeroedMemory(std::size_t bytes)
    : Bytes(bytes == 0 ? 1 : bytes),
      Memory(::mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {
  if (Memory == MAP_FAILED) throw std::bad_alloc();
}

TZeroedMemory::~TZeroedMemory() { ::munmap(Memory, Bytes); }

}  // namespace sheetline
