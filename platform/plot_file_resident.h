// The plot-file resident: an optional memory-resident program that is told
// the directory of plot files as a file mask, directory + "????????." + its
// extension, upper-cased. No such resident exists on this platform, so the
// real implementation (NoPlotFileResident) does nothing; a test stands in
// with RecordingPlotFileResident and reads the masks it was given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary::platform {

// directory + "????????." + extension, upper-cased (ASCII letters). The
// directory is used unchanged, so it must end with a backslash.
std::string plot_mask_text(std::string_view directory, std::string_view extension);

class PlotFileResident {
 public:
  virtual ~PlotFileResident() = default;
  virtual bool loaded() const = 0;
  // Gives the resident the mask for `directory`; nothing when none is loaded.
  virtual void set_plot_mask(std::string_view directory) = 0;
};

class NoPlotFileResident final : public PlotFileResident {
 public:
  bool loaded() const override { return false; }
  void set_plot_mask(std::string_view) override {}
};

// A resident with two control blocks, each with its own extension; every
// call writes one mask into each block, kept here in call order.
class RecordingPlotFileResident final : public PlotFileResident {
 public:
  struct Masks {
    std::string first_block;
    std::string second_block;
  };

  explicit RecordingPlotFileResident(std::string first_extension = "PLT", std::string second_extension = "PLT")
      : first_extension_(std::move(first_extension)), second_extension_(std::move(second_extension)) {}

  bool loaded() const override { return true; }
  void set_plot_mask(std::string_view directory) override {
    masks_.push_back({plot_mask_text(directory, first_extension_), plot_mask_text(directory, second_extension_)});
  }

  const std::vector<Masks>& masks() const { return masks_; }

 private:
  std::string first_extension_;
  std::string second_extension_;
  std::vector<Masks> masks_;
};

}  // namespace tessary::platform
