// How many bytes of file data a reader may copy out of an image into its
// records in all. A sound disk lists less data than the image holds, but a
// damaged directory can name the same sectors for every file: past this
// allowance a reader stops copying, says so, and opens the image read-only.
#pragma once

#include <cstddef>

namespace brindle {

constexpr std::size_t ReadAllowance(std::size_t imageBytes) {
  return 2 * imageBytes + (std::size_t{1} << 20);
}

}  // namespace brindle
