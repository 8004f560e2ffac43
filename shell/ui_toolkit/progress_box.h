// A progress box: a box with a title, a progress bar and lines of text. The
// bar is defined by a text "label:minimum:maximum", such as
// "% Complete:0:100"; the label stands before the bar and the value is shown
// after it.
#pragma once

#include <string>
#include <string_view>

#include "shell/ui_toolkit/box.h"

namespace tessary::tk {

class ProgressBox : public Box {
 public:
  ProgressBox(std::string title, std::string_view bar_definition, std::vector<std::string> lines);

  // Keeps the value inside minimum..maximum and redraws the bar when open.
  void set_value(int value);
  int value() const { return value_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  const std::string& bar_label() const { return label_; }

 protected:
  gfx::Point content_size(const Painter& painter) const override;
  void paint_body() override;

 private:
  gfx::Rect bar_rect() const;
  void paint_bar();

  std::string label_;
  int minimum_ = 0;
  int maximum_ = 100;
  int value_ = 0;
};

}  // namespace tessary::tk
