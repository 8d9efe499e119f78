// A ColourPicker for tests: answers each opening with the next scripted
// colour (nothing scripted: the start colour, as a cancel gives, and the
// running test fails), and records the start colour of every opening.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/colour_picker.h"

namespace brindle::test {

class FakeColourPicker : public ColourPicker {
 public:
  // The colour the next opening returns; cancel() returns its start.
  FakeColourPicker& choose(long colour) {
    answers_.push_back(colour);
    return *this;
  }
  FakeColourPicker& cancel() {
    answers_.push_back(-1);
    return *this;
  }

  long pick(long start) override {
    Starts.push_back(start);
    if (answers_.empty()) {
      ADD_FAILURE() << "colour picker opened unexpectedly (start " << start << ")";
      return start;
    }
    const long answer = answers_.front();
    answers_.pop_front();
    return answer < 0 ? start : answer;
  }

  std::vector<long> Starts;  // one per opening

 private:
  std::deque<long> answers_;
};

}  // namespace brindle::test
