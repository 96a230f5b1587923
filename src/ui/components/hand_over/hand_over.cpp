#include "ui/components/hand_over/hand_over.h"

namespace sheetline {

std::mutex& HandOverMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace sheetline
