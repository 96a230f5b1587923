/*
 * Expands texts whose variables may name further variables, and checks that this ends even when
 * they name themselves. Short texts are read letter by letter as codes, longer ones by the
 * variable names found in them; whatever is not defined stays as written. Besides expansion, the
 * list reports changes by a variable's place, which stays the same when its value is replaced.
 */
#include "core/util/macro_vars.h"

#include <gtest/gtest.h>

namespace sheetline {
namespace {

// Letter codes as the settings order uses them: "U" names two sources.
void FillOrderVars(TvMacroVarList& vars) {
  // Under six characters a text is taken as letter codes, so one-letter names must be allowed.
  vars.MinNameLength = 1;
  vars.ShortLimit = 6;
  vars.Separators = ";";
  vars.SetVar("U", "ui");
  vars.SetVar("u", "%HKCU%;");
  vars.SetVar("i", "%LOCALDIR%/%PROGNAME%.ini|n;");
  vars.SetVar("%HKCU%", "HKEY_CURRENT_USER\\software\\Vemla\\%PROGNAME%");
  vars.SetVar("%LOCALDIR%", "/home/op");
  vars.SetVar("%PROGNAME%", "sheetline");
}

TEST(MacroVars, Expand) {
  struct Case {
    const char* Text;
    const char* Expected;
  };
  // "U" becomes "ui", then the values of u and i, then the names inside those are filled in. The
  // separator that ends the last value is dropped, but one with text after it stays, as "ui.x"
  // shows.
  const Case cases[] = {
      {"U", "HKEY_CURRENT_USER\\software\\Vemla\\sheetline;/home/op/sheetline.ini|n"},
      {"iu", "/home/op/sheetline.ini|n;HKEY_CURRENT_USER\\software\\Vemla\\sheetline"},
      {"a.txt", "a.txt"},  // five characters: letter codes, none of which is defined
      {"ui.x", "HKEY_CURRENT_USER\\software\\Vemla\\sheetline;/home/op/sheetline.ini|n;.x"},
      {"/etc/%PROGNAME%.ini", "/etc/sheetline.ini"},
      {"/etc/%OTHER%.ini", "/etc/%OTHER%.ini"},
      {"x;y", "x;y"},
      {"", ""},
  };
  TvMacroVarList vars;
  FillOrderVars(vars);
  for (const Case& c : cases) EXPECT_EQ(vars.Expand(c.Text), c.Expected) << c.Text;
}

TEST(MacroVars, NamesAreCaseSensitive) {
  TvMacroVarList vars;
  FillOrderVars(vars);
  EXPECT_EQ(vars.Expand("%progname%.ini"), "%progname%.ini");
  vars.RemoveVar("u");
  EXPECT_EQ(vars.Expand("u"), "u");
}

TEST(MacroVars, SelfFeedingExpansionStops) {
  struct Case {
    const char* Name;
    const char* Value;
    const char* Text;
  };
  const Case cases[] = {
      {"%A%", "x%A%x", "%A%......"},    // grows by itself
      {"%A%", "%A%;%A%", "%A%......"},  // doubles every round
      {"a", "a;a", "a"},                // letters that double
      {"a", "aa", "a"},
  };
  for (const Case& c : cases) {
    TvMacroVarList vars;
    vars.MinNameLength = 1;
    vars.ShortLimit = 6;
    vars.Separators = ";";
    vars.SetVar(c.Name, c.Value);
    const std::string expanded = vars.Expand(c.Text);
    EXPECT_FALSE(expanded.empty()) << c.Value;
    // The text may pass kLongestText before expansion stops, but by no more than this bound.
    EXPECT_LE(expanded.size(), 2 * TvMacroVarList::kLongestText + 1) << c.Value;
  }
  // Two letters that turn into each other keep the length at 1, so a limit on length alone would
  // not end this. Which of the two remains is left open.
  TvMacroVarList cycle;
  cycle.ShortLimit = 6;
  cycle.SetVar("a", "b");
  cycle.SetVar("b", "a");
  EXPECT_EQ(cycle.Expand("a").size(), 1u);
}

TEST(MacroVars, ChangeEvents) {
  TvMacroVarList vars;
  std::vector<int> changed;
  vars.OnChange = [&](TvMacroVarList&, int index) { changed.push_back(index); };
  vars.SetVar("a", "1");
  vars.SetVar("b", "2");
  vars.SetVar("a", "1");  // same value: no event
  vars.SetVar("a", "3");
  vars.AddVar(std::make_unique<TvStringMacroVar>("c", ""));   // new but empty: no event
  vars.AddVar(std::make_unique<TvStringMacroVar>("b", "4"));  // replaced in its place
  // The events are a and b added, a changed to 3 and b replaced; c took place 2 silently.
  EXPECT_EQ(changed, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(vars.IndexOfVar("b"), 1);
  EXPECT_EQ(vars.ValueOf("b"), "4");
  EXPECT_EQ(vars.ValueOf("zz"), vars.Missing);
  EXPECT_EQ(vars.ValueAt(99), vars.Missing);
  EXPECT_EQ(vars.LetterValue("q"), "q");
}

}  // namespace
}  // namespace sheetline
