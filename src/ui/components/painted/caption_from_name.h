#pragma once

#include <QString>

namespace sheetline {

// The caption of a component renamed at run time: a caption that ends the old name
// follows the new one (CounterSpeed → CounterFeed: "Speed" → "Feed"); otherwise a
// caption that starts with the class prefix loses it. At most `longest` characters
// are taken from the new name (all when negative).
QString CaptionAfterRename(const QString& old_name, const QString& new_name, const QString& caption,
                           const QString& class_prefix, qsizetype longest = -1);

}  // namespace sheetline
