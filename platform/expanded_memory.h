// The expanded-memory probe of Memory Status, after the LIM EMS convention:
// no manager, a manager that reports an error (AH), or the number of free
// 16-kilobyte pages. This platform has no expanded memory manager, so
// NoExpandedMemory always answers "no manager"; FixedExpandedMemory lets a
// test give any answer.
#pragma once

namespace tessary::platform {

enum class ExpandedMemoryState { no_manager, error, available };

struct ExpandedMemoryProbe {
  ExpandedMemoryState state = ExpandedMemoryState::no_manager;
  int error_code = 0;   // AH after function 42h, for ExpandedMemoryState::error
  long free_pages = 0;  // BX after function 42h, for ExpandedMemoryState::available
};

class ExpandedMemory {
 public:
  virtual ~ExpandedMemory() = default;
  virtual ExpandedMemoryProbe probe() const = 0;
};

class NoExpandedMemory final : public ExpandedMemory {
 public:
  ExpandedMemoryProbe probe() const override { return {}; }
};

class FixedExpandedMemory final : public ExpandedMemory {
 public:
  explicit FixedExpandedMemory(ExpandedMemoryProbe answer) : answer_(answer) {}
  ExpandedMemoryProbe probe() const override { return answer_; }

 private:
  ExpandedMemoryProbe answer_;
};

}  // namespace tessary::platform
