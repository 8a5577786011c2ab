#pragma once
// The baseline of the frame benchmark: objects with one virtual every-frame call.
#include <memory>
#include <vector>

struct Plain {
  virtual ~Plain() = default;
  virtual void update() = 0;
};

std::vector<std::unique_ptr<Plain>> makePlainObjects(int count);
