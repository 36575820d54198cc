#pragma once

#include <cstddef>

namespace gfx {

// The decoded bytes a set of pictures may take together (a page's pictures). A picture takes
// its share before it is decoded, so one that does not fit is never decoded at all.
class PictureBudget {
  public:
    explicit PictureBudget(std::size_t bytes) : left_(bytes) {}

    // Takes the bytes; false, taking nothing, when they do not fit in what is left.
    bool take(std::size_t bytes);
    void giveBack(std::size_t bytes) { left_ += bytes; }
    std::size_t left() const { return left_; }

  private:
    std::size_t left_;
};

}  // namespace gfx
