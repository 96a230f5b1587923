#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sheetline {

class TvBaseMacroVar {
 public:
  explicit TvBaseMacroVar(std::string name) : Name(std::move(name)) {}
  virtual ~TvBaseMacroVar() = default;

  virtual void SetName(std::string name) { Name = std::move(name); }
  virtual std::string GetValue() const { return {}; }
  virtual void SetValue(std::string) {}

  std::string Name;
};

class TvStringMacroVar : public TvBaseMacroVar {
 public:
  TvStringMacroVar(std::string name, std::string value) : TvBaseMacroVar(std::move(name)), Value(std::move(value)) {}

  std::string GetValue() const override { return Value; }
  void SetValue(std::string value) override { Value = std::move(value); }

  std::string Value;
};

// Named text variables, and the expansion that turns a short order code into the
// list of its sources: short pieces are read as letter codes, longer ones searched
// for %NAMES%, until nothing changes.
class TvMacroVarList {
 public:
  // Expansion that keeps feeding on itself (a value holding its own name, or two
  // codes naming each other) stops after this many rounds, pieces or characters and
  // keeps what it has.
  static constexpr int kMostRounds = 32;
  static constexpr std::size_t kMostPieces = 100000;
  static constexpr std::size_t kLongestText = 64 * 1024;

  virtual ~TvMacroVarList() = default;

  int Count() const { return static_cast<int>(Vars.size()); }
  virtual int IndexOfVar(std::string_view name) const;
  virtual void AddVar(std::unique_ptr<TvBaseMacroVar> var);
  virtual void SetVar(std::string_view name, std::string_view value);
  virtual std::string Expand(std::string_view text) const;
  virtual void RemoveVar(std::string_view name);

  std::string ValueOf(std::string_view name) const;
  std::string ValueAt(int index) const;
  std::string LetterValue(std::string_view text) const;

  std::string Missing;
  int MinNameLength = 0;
  int ShortLimit = 0;
  std::string Separators;
  std::function<void(TvMacroVarList& sender, int index)> OnChange;

 private:
  friend class TMacroExpansion;
  void Changed(int index);

  std::vector<std::unique_ptr<TvBaseMacroVar>> Vars;
};

}  // namespace sheetline
