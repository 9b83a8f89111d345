// What the output scale factors do to a save as a whole: the factors a save
// refuses, and the faces a negative product of factors would turn inside out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TVexaBase;

// Why the output factors cannot be written with this model, naming the
// axis (a factor of 0, one that is not a number, one that takes a shown
// coordinate past the largest number), or empty.
std::string Output_Factor_Problem(TVexaBase& v);

// While it lives, every face of the model has its corners reversed when the
// product of the output factors is negative (the writers mirror the
// positions), so the faces written keep their outside out. The faces come
// back exactly as they were.
class TOutputTurn {
public:
  explicit TOutputTurn(TVexaBase& v);
  ~TOutputTurn();
  TOutputTurn(const TOutputTurn&) = delete;
  TOutputTurn& operator=(const TOutputTurn&) = delete;

private:
  void Turn();
  TVexaBase& v_;
  bool on_ = false;
  std::vector<int32_t> work_;  // each face's scratch mark, which a reversal sets
};
