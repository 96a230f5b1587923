#pragma once

#include "core/engine/steps/step_basic.h"

namespace sheetline {

// A pure comment among the steps. Comments are never jump targets, even with an Id,
// and are where the editor parks a command that is commented out ("Goto::Begin").
class TStepComment : public TStepBasic {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepComment>(); }

  bool Edit() override;
  // Made from AppendParams alone, so that the two never differ in a comment of
  // another kind.
  std::string GetParams() const final;
  void AppendParams(std::string& out) const override { out += Text; }
  void SetParams(const std::string& text) override { Text = text; }
  bool IsComment() const override { return true; }

  std::string Text;

 protected:
  virtual std::string EditPrompt() const { return "Give the comment"; }
};

// A comment on the level of a program's header.
class TStepProgComment : public TStepComment {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepProgComment>(); }

  int GetLevel() const override { return 1; }

 protected:
  std::string EditPrompt() const override { return "Give the program comment"; }
};

// A comment above programs, heading a block of them in the outline.
class TStepBlockComment : public TStepComment {
 public:
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepBlockComment>(); }

  bool Edit() override;
  // The text, and "   |   " with the level when it is not the usual 2.
  void AppendParams(std::string& out) const override;
  void SetParams(const std::string& text) override;
  int GetLevel() const override { return Level; }

  int Level = 2;

 protected:
  std::string EditPrompt() const override { return "Give the block comment"; }
};

}  // namespace sheetline
