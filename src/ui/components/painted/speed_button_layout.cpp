/*
 * Works out button geometry and toggle rules as plain arithmetic on its arguments, without
 * touching a widget.
 */
#include "ui/components/painted/speed_button_layout.h"

namespace sheetline {

TButtonPlaces PlaceGlyphAndCaption(int width, int height, int glyph_width, int glyph_height, int text_width,
                                   int text_height, TButtonLayout layout, int margin, int spacing) {
  const bool across = layout == TButtonLayout::GlyphLeft || layout == TButtonLayout::GlyphRight;
  TButtonPlaces places;
  // Along the other axis both are centred.
  if (across) {
    // Adding 1 rounds an odd remainder up: a 20 pixel picture in a height of 77 starts at 29.
    places.Glyph.Y = (height - glyph_height + 1) / 2;
    places.Caption.Y = (height - text_height + 1) / 2;
  } else {
    places.Glyph.X = (width - glyph_width + 1) / 2;
    places.Caption.X = (width - text_width + 1) / 2;
  }
  if (text_width == 0 || glyph_width == 0) spacing = 0;
  const int length = across ? width : height;
  const int glyph = across ? glyph_width : glyph_height;
  const int text = across ? text_width : text_height;
  // With length 77, picture 32, text 20 and spacing 4, 25 pixels are free, so the margin is 11 and
  // the text starts at 47. With spacing -1, both become 8.
  if (margin == -1) {
    const int free = length - glyph - text;
    if (spacing == -1) {
      margin = free / 3;
      spacing = free / 3;
    } else {
      margin = (free - spacing + 1) / 2;
    }
  } else if (spacing == -1) {
    spacing = (length - margin - glyph - text) / 2;
  }
  int glyph_at = margin;
  int text_at = margin + glyph + spacing;
  // Here the margin counts from the far edge: the same numbers put the picture at 34 and the text
  // at 10.
  if (layout == TButtonLayout::GlyphRight || layout == TButtonLayout::GlyphBottom) {
    glyph_at = length - margin - glyph;
    text_at = glyph_at - spacing - text;
  }
  (across ? places.Glyph.X : places.Glyph.Y) = glyph_at;
  (across ? places.Caption.X : places.Caption.Y) = text_at;
  return places;
}

bool DownChanges(int group_index, bool allow_all_up, bool down, bool value) {
  if (group_index == 0) value = false;
  if (value == down) return false;
  return !(down && !allow_all_up);
}

}  // namespace sheetline
