// A model cut down to some of its layers while one file of a split save is
// written (one file per layer or per block): the layer list holds those
// layers, the main list their chunks, in list order. Each file then costs
// its own chunks and not the whole model's, and writers name the layers as
// they would name them in the whole model.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layers/out_name_rule.h"
#include "model/layer_chains.h"
#include "model/records.h"

class TLayersPart;
class TVexaBase;

// Made once over the whole model, then cut for each file and put back
// whole after it; when it goes, the model's totals are counted again.
class TLayerCut {
 public:
  TLayerCut(TVexaBase& v, const std::vector<tag_DXF_LAYER*>& layers);
  ~TLayerCut();
  TLayerCut(const TLayerCut&) = delete;
  TLayerCut& operator=(const TLayerCut&) = delete;

  // Cuts the model down to `layers` (in list order) and their chunks;
  // false when they hold no chunk.
  bool Cut(const std::vector<tag_DXF_LAYER*>& layers);
  // The whole model again; a chunk a save added to the cut list follows the
  // chunk it followed there, and one it freed is gone.
  void Put_Back();

  // Gives the layers of the list the names the whole model's layers get by
  // `rule`; made once for each rule.
  void Name(TLayersPart& names, const tag_OUTNAME_RULE& rule);

  // The whole layer list, for as long as this lives, in a cut model.
  class TWholeLayerList {
   public:
    explicit TWholeLayerList(TLayerCut& cut);
    ~TWholeLayerList();
    TWholeLayerList(const TWholeLayerList&) = delete;
    TWholeLayerList& operator=(const TWholeLayerList&) = delete;

   private:
    TLayerCut& cut_;
  };
  // Whether the texture list was made for the whole model's layers.
  bool texturesListed = false;

 private:
  void Index_Chunks();
  void Link_Cut_Layers();
  void Link_Whole_Layers();

  struct Made {
    tag_OUTNAME_RULE rule;
    std::unordered_map<const tag_DXF_LAYER*, std::string> names;
  };

  TVexaBase& v_;
  tag_OBJECT_DATA* m_;
  std::vector<tag_DXF_LAYER*> whole_;  // the whole layer list
  std::vector<Made> made_;
  std::vector<tag_DXF_DATA*> order_;  // the whole main list
  std::unordered_map<const tag_DXF_LAYER*, std::vector<tag_DXF_DATA*>> byLayer_;
  bool cut_ = false;
  tag_MAIN_LIST_ASIDE aside_{};
  std::vector<tag_DXF_LAYER*> layers_;
  std::vector<std::pair<tag_DXF_LAYER*, tag_DXF_LAYER*>> layerLinks_;
  std::vector<tag_DXF_DATA*> chunks_;
  std::vector<std::pair<tag_DXF_DATA*, tag_DXF_DATA*>> chunkLinks_;
  tag_DXF_LAYER *firstLayer_ = nullptr, *lastLayer_ = nullptr;
  int layerCount_ = 0;
};
