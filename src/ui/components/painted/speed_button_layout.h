#pragma once

namespace sheetline {

enum class TButtonLayout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TButtonPlaces {
  TPoint Glyph;
  TPoint Caption;
  bool operator==(const TButtonPlaces&) const = default;
};

// Where the picture and the caption go in a content area of width x height: the
// picture is glyph_width x glyph_height (0 x 0 without one), the caption text_width x
// text_height (0 x 0 when empty). A margin of -1 centres the pair; a spacing of -1 is
// computed. Divisions truncate toward zero.
TButtonPlaces PlaceGlyphAndCaption(int width, int height, int glyph_width, int glyph_height, int text_width,
                                   int text_height, TButtonLayout layout, int margin, int spacing);

// What setting `Down` to `value` does to a button: whether it changes at all. A push
// button (group 0) is never down; a down button of a group that does not allow all up
// is released only by another button of its group.
bool DownChanges(int group_index, bool allow_all_up, bool down, bool value);

}  // namespace sheetline
