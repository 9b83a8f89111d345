// A model cut down to the layers of one file of a split save.
#include "model/layer_cut.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"

namespace {
bool Same_Rule(const tag_OUTNAME_RULE& a, const tag_OUTNAME_RULE& b) {
  return a.maxLength == b.maxLength && a.letterStart == b.letterStart && a.caseMode == b.caseMode &&
         a.capitalFirst == b.capitalFirst && a.dashToUnderscore == b.dashToUnderscore;
}

// Relinks only the chunks given, in vector order, with null at both ends. The list heads are left
// to the caller, and an empty vector changes nothing.
void Link_Chunks(const std::vector<tag_DXF_DATA*>& chunks) {
  for (size_t i = 0; i < chunks.size(); ++i) {
    chunks[i]->prev = i ? chunks[i - 1] : nullptr;
    chunks[i]->next = i + 1 < chunks.size() ? chunks[i + 1] : nullptr;
  }
}
}  // namespace

// Works on the work area that is current now, even if another becomes current later. The index is
// made while the main list is still whole, and from here on Set_All_OutName_Layer asks this object
// for names.
TLayerCut::TLayerCut(TVexaBase& v, const std::vector<tag_DXF_LAYER*>& layers)
    : v_(v), m_(v.currentModel), whole_(layers) {
  Index_Chunks();
  v_.Layers().cut = this;
}

// The whole list has to be back first, because the totals are counted from m_->firstDXF.
TLayerCut::~TLayerCut() {
  Put_Back();
  v_.Layers().cut = nullptr;
  // A save counts what it wrote from: the counts shown are the whole model's.
  v_.Storage().Get_Layer_Totals(m_->firstDXF);
}

void TLayerCut::Name(TLayersPart& names, const tag_OUTNAME_RULE& rule) {
  auto made = std::find_if(made_.begin(), made_.end(), [&](const Made& x) { return Same_Rule(x.rule, rule); });
  if (made == made_.end()) {
    // Names are unique over the whole model, as a save of it makes them.
    names.Set_OutNames_Of(whole_, rule);
    // The names are copied out because outName is shared by all rules and the next rule overwrites
    // it.
    Made fresh{rule, {}};
    for (const tag_DXF_LAYER* l : whole_) fresh.names.emplace(l, l->outName);
    made_.push_back(std::move(fresh));
    // push_back may move the vector's storage, so the iterator is taken afresh.
    made = made_.end() - 1;
  }
  for (tag_DXF_LAYER* l = m_->firstLayer; l; l = l->next) {
    const auto it = made->names.find(l);
    if (it != made->names.end())
      my_strcpy(l->outName, sizeof l->outName, it->second.c_str());
    else
      names.Set_OutNames_Of({l}, rule);  // a layer the save made
  }
}

// Must run on the whole list. It lets Cut find a layer's chunks without walking the model, and
// each layer's chunks come out in list order.
void TLayerCut::Index_Chunks() {
  order_.clear();
  byLayer_.clear();
  for (tag_DXF_DATA* c = m_->firstDXF; c; c = c->next) {
    order_.push_back(c);
    byLayer_[c->layer].push_back(c);
  }
}

void TLayerCut::Link_Cut_Layers() {
  for (size_t i = 0; i < layers_.size(); ++i) {
    layers_[i]->prev = i ? layers_[i - 1] : nullptr;
    layers_[i]->next = i + 1 < layers_.size() ? layers_[i + 1] : nullptr;
  }
  m_->firstLayer = layers_.empty() ? nullptr : layers_.front();
  m_->lastLayer = layers_.empty() ? nullptr : layers_.back();
  m_->layerCount = int(layers_.size());
}

void TLayerCut::Link_Whole_Layers() {
  // layerLinks_ runs parallel to layers_. Layers outside the cut never had their links changed, so
  // restoring these makes the list whole.
  for (size_t i = 0; i < layers_.size(); ++i) std::tie(layers_[i]->prev, layers_[i]->next) = layerLinks_[i];
  m_->firstLayer = firstLayer_, m_->lastLayer = lastLayer_, m_->layerCount = layerCount_;
}

TLayerCut::TWholeLayerList::TWholeLayerList(TLayerCut& cut) : cut_(cut) {
  // On an uncut model both ends of this scope do nothing. Only the layer list is widened; the main
  // list stays cut.
  if (cut_.cut_) cut_.Link_Whole_Layers();
}

TLayerCut::TWholeLayerList::~TWholeLayerList() {
  if (cut_.cut_) cut_.Link_Cut_Layers();
}

bool TLayerCut::Cut(const std::vector<tag_DXF_LAYER*>& layers) {
  // An earlier cut is undone first, so the links saved below are always those of the whole list.
  Put_Back();
  layers_ = layers;
  chunks_.clear();
  for (tag_DXF_LAYER* l : layers) {
    const auto it = byLayer_.find(l);
    if (it != byLayer_.end()) chunks_.insert(chunks_.end(), it->second.begin(), it->second.end());
  }
  // Chunks were gathered layer by layer, so with several layers they need sorting by place in
  // order_. For a list A1 B1 A2 and layers A and B, they are gathered as A1 A2 B1 and sorted back
  // to A1 B1 A2.
  if (layers.size() > 1) {
    std::unordered_map<const tag_DXF_DATA*, size_t> at;
    for (tag_DXF_DATA* c : chunks_) at.emplace(c, 0);
    for (size_t i = 0; i < order_.size(); ++i)
      if (auto it = at.find(order_[i]); it != at.end()) it->second = i;
    std::sort(chunks_.begin(), chunks_.end(), [&](tag_DXF_DATA* a, tag_DXF_DATA* b) { return at[a] < at[b]; });
  }
  aside_ = Set_Main_List_Aside(m_);
  chunkLinks_.clear();
  // The links have to be noted before Link_Chunks overwrites them.
  for (tag_DXF_DATA* c : chunks_) chunkLinks_.emplace_back(c->prev, c->next);
  Link_Chunks(chunks_);
  m_->firstDXF = chunks_.empty() ? nullptr : chunks_.front();
  // A drawn list that was the main list follows the cut; a separate one stays as it was.
  m_->drawDXF = aside_.drawn == aside_.first ? m_->firstDXF : aside_.drawn;
  // The cut list's chains are made from it when walked.
  Layer_Chains_Changed(m_);
  layerLinks_.clear();
  for (tag_DXF_LAYER* l : layers) layerLinks_.emplace_back(l->prev, l->next);
  firstLayer_ = m_->firstLayer, lastLayer_ = m_->lastLayer, layerCount_ = m_->layerCount;
  Link_Cut_Layers();
  cut_ = true;
  return !chunks_.empty();
}

void TLayerCut::Put_Back() {
  // A second call does nothing, so the destructor may follow an explicit Put_Back.
  if (!cut_) return;
  cut_ = false;
  Link_Whole_Layers();
  std::vector<tag_DXF_DATA*> now;
  for (tag_DXF_DATA* c = m_->firstDXF; c; c = c->next) now.push_back(c);
  // With the same chunks in the same order the saved links are enough, and the index stays valid.
  if (now == chunks_) {
    for (size_t i = 0; i < chunks_.size(); ++i) std::tie(chunks_[i]->prev, chunks_[i]->next) = chunkLinks_[i];
    Put_Main_List_Back(m_, aside_);
    return;
  }
  // The save split or freed chunks: each chunk of the cut list as it stands
  // keeps its place, and one it added follows the chunk before it.
  const std::unordered_set<const tag_DXF_DATA*> was(chunks_.begin(), chunks_.end()), kept(now.begin(), now.end());
  std::unordered_map<const tag_DXF_DATA*, std::vector<tag_DXF_DATA*>> added;
  std::vector<tag_DXF_DATA*> leading;
  const tag_DXF_DATA* last = nullptr;
  for (tag_DXF_DATA* c : now)
    if (was.count(c))
      last = c;
    else
      (last ? added[last] : leading).push_back(c);
  std::vector<tag_DXF_DATA*> whole;
  bool led = false;
  // Merges the changes into the old order. With the whole list A P B, a cut to A B and a save that
  // left A X, the result is A X P. A freed chunk is only compared by address here, never read.
  for (tag_DXF_DATA* c : order_) {
    if (!was.count(c)) {
      whole.push_back(c);
      continue;
    }
    if (!led) whole.insert(whole.end(), leading.begin(), leading.end()), led = true;
    if (!kept.count(c)) continue;  // freed
    whole.push_back(c);
    if (const auto it = added.find(c); it != added.end()) whole.insert(whole.end(), it->second.begin(), it->second.end());
  }
  if (!led) whole.insert(whole.end(), leading.begin(), leading.end());
  Link_Chunks(whole);
  // Compared before aside_.first is replaced, since the test needs the old head.
  if (aside_.drawn == aside_.first) aside_.drawn = whole.empty() ? nullptr : whole.front();
  aside_.first = whole.empty() ? nullptr : whole.front();
  Put_Main_List_Back(m_, aside_);
  Layer_Chains_Changed(m_);
  Index_Chunks();
}
