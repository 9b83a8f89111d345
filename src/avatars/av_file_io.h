// The cursor of the avatar files' readers over a whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/byte_reader.h"

class TAvBytes : public TByteReader {
public:
  explicit TAvBytes(const std::vector<uint8_t>& b) : TByteReader(b, kBigEndian) {}
};

class TVexaBase;
struct tag_DXF_LAYER;

// The animation stores a read replaces: every layer's frames and the action
// stack, held while the new ones are made beside them, so that Esc or a
// failed allocation puts the animation back as it was.
class TAvHeldFrames {
public:
  explicit TAvHeldFrames(TVexaBase& core);
  // The model without the held stores, for new ones to be made.
  void Detach();
  // After Detach: the new stores freed and the held ones the model's again.
  void Put_Back();
  // After Detach, the new stores whole: the held ones freed.
  void Let_Go();

private:
  struct THeld {
    tag_DXF_LAYER* layer;
    void* frames;
    int32_t count;
  };
  TVexaBase& core_;
  std::vector<THeld> held_;
  void* stack_ = nullptr;
  int32_t stackSize_ = 0;
};
