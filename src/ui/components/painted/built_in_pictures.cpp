#include "ui/components/painted/built_in_pictures.h"

#include <QtGlobal>

// Resources of a static library are registered by name, outside any namespace.
static void RegisterPictures() { Q_INIT_RESOURCE(resources); }

namespace sheetline {

QString BuiltInPicture(const QString& name) {
  static const bool registered = (RegisterPictures(), true);
  (void)registered;
  return ":/bitmaps/" + name.toUpper() + ".png";
}

}  // namespace sheetline
