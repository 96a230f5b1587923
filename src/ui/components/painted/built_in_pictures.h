#pragma once

#include <QString>

namespace sheetline {

// Where a picture built into the program (src/ui/resources) is found by Qt, by its
// name in upper case: "NAPITS", "VPLUS", "VMINUS".
QString BuiltInPicture(const QString& name);

}  // namespace sheetline
