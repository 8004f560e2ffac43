// The text prompt: a box with the prompt text and one edit field over the
// caller's text. Enter ends it with 1, Escape with 0; the edit stays in the
// text either way.
#pragma once

#include <string>
#include <string_view>

#include "shell/ui_toolkit/box.h"
#include "shell/ui_toolkit/edit_field.h"

namespace tessary::tk {

class Input;

class PromptBox : public Box {
 public:
  PromptBox(std::string_view prompt, std::string_view text, int length);

  // Runs the open prompt: 1 Enter, 0 Escape.
  int run(Input& input);
  const std::string& text() const { return field_.text(); }

 protected:
  gfx::Point content_size(const Painter& painter) const override;
  void paint_body() override;

 private:
  static constexpr int kFieldHeightPx = 20;
  static constexpr int kMaxVisibleChars = 60;

  gfx::Rect field_rect() const;
  int visible_chars() const;

  EditField field_;
};

}  // namespace tessary::tk
