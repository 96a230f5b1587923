/*
 * Derives the caption of a renamed component from its old and new names, ignoring case.
 */
#include "ui/components/painted/caption_from_name.h"

namespace sheetline {

QString CaptionAfterRename(const QString& old_name, const QString& new_name, const QString& caption,
                           const QString& class_prefix, qsizetype longest) {
  if (old_name.endsWith(caption, Qt::CaseInsensitive)) {
    // "CounterSpeed" captioned "Speed" leaves "Counter", which the new name must also start with.
    const QString old_prefix = old_name.left(old_name.size() - caption.size());
    if (new_name.startsWith(old_prefix, Qt::CaseInsensitive)) return new_name.mid(old_prefix.size()).left(longest);
  }
  if (caption.startsWith(class_prefix, Qt::CaseInsensitive)) return caption.mid(class_prefix.size());
  return caption;
}

}  // namespace sheetline
