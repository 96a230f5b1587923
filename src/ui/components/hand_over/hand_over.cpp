/*
 * Holds the one mutex shared by all instantiations of the posting template.
 */
#include "ui/components/hand_over/hand_over.h"

namespace sheetline {

std::mutex& THandOver::Mutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace sheetline
