#pragma once

#include <cstddef>

namespace sheetline {

// Memory that reads as zeros and that the system maps page by page as it is written:
// a large ring costs nothing until it is filled. Throws std::bad_alloc when the address
// space is not there.
class TZeroedMemory {
 public:
  explicit TZeroedMemory(std::size_t bytes);
  ~TZeroedMemory();
  TZeroedMemory(const TZeroedMemory&) = delete;
  TZeroedMemory& operator=(const TZeroedMemory&) = delete;

  void* Data() const { return Memory; }

 private:
  std::size_t Bytes;
  void* Memory;
};

}  // namespace sheetline
