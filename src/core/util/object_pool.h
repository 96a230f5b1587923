#pragma once

#include <cstddef>

namespace sheetline {

// Memory for the many small objects a program file becomes, a line and its step for
// every line: sizes rounded up to 16 bytes, carved from large blocks, and kept for
// reuse when freed, never given back to the system. Reading a long file then costs no
// call of the general allocator per object, and reading it again reuses what the last
// file left instead of touching fresh pages. Any thread may allocate and free.
// Under AddressSanitizer every object is the system's own, so that it sees each one.
void* PoolAllocate(std::size_t size);
void PoolFree(void* object, std::size_t size);

// The base of a class whose objects come from the pool. Freed by their own size,
// which a class with a virtual destructor passes for every class derived from it.
struct TPooled {
  static void* operator new(std::size_t size) { return PoolAllocate(size); }
  static void operator delete(void* object, std::size_t size) { PoolFree(object, size); }
};

}  // namespace sheetline
