// The weld of the work data run in turn (see weld_work.h): the range checks,
// the vertex merge, the edges' and faces' duplicates and the compaction,
// each step with its status text.
#include <cstdio>

#include "app/vexabase.h"
#include "geometry/free_edges.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "geometry/weld_work.h"
#include "meshops/tool_settings.h"

namespace vexa_weld {
namespace {

// The status text of a weld's steps, with its layer's name. A large run
// takes long enough to want a sign of life whatever the option says.
struct Weld_Status {
  TVexaBase& core;
  const char* layerName;
  bool large;
  void Show(const char* what) const {
    if (!core.set.tools.remove_Duplicates_Msg && !large) return;
    if (layerName)
      std::snprintf(core.msgText, sizeof(core.msgText), "%s (Layer: %s)", what, layerName);
    else
      std::snprintf(core.msgText, sizeof(core.msgText), "%s", what);
    core.SetStatusbarText(core.msgText);
  }
};

// The vertex merge, or with merging off every vertex its own; false, said,
// when memory ran out. `merged`: some vertex merged into another.
bool Merge_Vertices(TVexaBase& core, Weld& w, int withinDistance, bool* ownMarks, bool* merged) {
  tag_OBJECT_DATA* m = core.currentModel;
  double tolerance[3];
  for (int k = 0; k < 3; ++k) {
    tolerance[k] = withinDistance ? core.mergeDistance[k] : kWeldTolerance;
    if (tolerance[k] == 0.0) tolerance[k] = kWeldTolerance;
  }
  bool noneMerged = false;
  if (core.set.tools.removeDuplicateVerticesOnMerge) {
    uint64_t wanted = 0;
    if (!Weld_Merge_Vertices(core, tolerance, &wanted, &w.allPresent, &noneMerged, ownMarks)) {
      w.Range_Edge_Marks();
      ++core.errorCount;
      core.Display_OutOfMemory_Msg64("Sort Points", wanted);
      return false;
    }
  } else {
    const auto V = w.Vs();
    for (int i = 0; i < m->pfVertexCount; ++i)
      if (tag_FVECTOR* v = V(i))
        v->work = -1;
      else
        w.allPresent = false;
    noneMerged = true;
    *ownMarks = false;
  }
  m->runVertexCount = m->pfVertexCount;
  // Nothing to renumber when no vertex merged into another.
  bool any = false;
  if (!noneMerged) {
    const auto V = w.Vs();
    for (int i = 0; i < m->pfVertexCount && !any; ++i)
      if (tag_FVECTOR* v = V(i)) any = v->work != -1;
  }
  *merged = any;
  return true;
}

// Edges and faces a reader left distinct and no vertex merged: every edge
// stays, the faces' pass keeps every face at once, and what is left is the
// walks that number them and find the vertices in use, whose marks are all
// -1. With `ownMarks` every vertex is its own index already.
void Keep_All_As_Read(TVexaBase& core, Weld& w, const Weld_Status& status, bool ownMarks) {
  tag_OBJECT_DATA* m = core.currentModel;
  m->runEdgeCount = m->pfEdgeCount;
  w.edgesAsRead = true;
  status.Show("Remove Duplicate Polygons");
  if (w.splitUsed && w.splitUsed->cornersApart) {
    // The free edges' pass numbered every face as this walk would and saw
    // what they have.
    m->runFaceCount = m->pfFaceCount;
    w.saw = w.splitUsed->saw;
    w.keptFaceSum = w.splitUsed->faceSum;
    w.keptFacesSummed = w.splitUsed->facesSummed;
  } else {
    m->runFaceCount = w.Number_Kept_Faces();
  }
  if (ownMarks) {
    // Every face and edge stays and is numbered, and every vertex is in
    // use with its own index: what the compaction would leave.
    w.keptEdges = m->pfEdgeCount;
    w.keptEdgeSum = w.toldEdgeSum;
    w.keptEdgesSummed = true;
    w.verticesMarked = true;
  } else {
    w.Compact(true, m->runFaceCount, true, true);
  }
}

// Duplicate edges, then triangles and quads, dropped, and what is kept
// compacted; true when the weld ended in its compaction.
bool Drop_Duplicates(TVexaBase& core, Weld& w, const Weld_Status& status, int compact, bool merged) {
  tag_OBJECT_DATA* m = core.currentModel;
  m->runEdgeCount = w.Edge_Duplicates(merged);
  if (core.errorCount) {
    w.Range_Edge_Marks();
    if (merged) w.Map_Face_Corners();
    return false;
  }
  w.edgesAsRead = m->runEdgeCount == m->pfEdgeCount;
  bool facesNumbered = false;
  if (m->pfFaces) {
    status.Show("Remove Duplicate Polygons");
    m->runFaceCount = w.Triangle_Duplicates(merged, compact != 0);
    if (w.tailLeft) {
      // Nothing to compare as quads, and nothing has failed.
      m->runFaceCount = w.keptNumbered >= 0 ? w.keptNumbered : w.Number_Kept_Faces();
      // Heads kept apart leave the marks as the merge left them.
      w.Compact(true, m->runFaceCount, w.tailAtOnce || (w.headsApart && !merged));
      return true;
    }
    if (core.set.tools.removeDuplicateFacesOnMerge) w.Quad_Duplicates();
    facesNumbered = compact && !core.errorCount;
    m->runFaceCount = w.Edge_Consistency(facesNumbered);
  }
  if (!compact || core.errorCount) return false;
  w.Compact(facesNumbered, m->runFaceCount, w.headsApart && !merged);
  return true;
}

// A weld that ended in its compaction: what it kept is distinct, and a weld
// of it as it is keeps it all.
void Report_Compacted(TVexaBase& core, const Weld& w, bool* sound, unsigned* saw, bool* gaveWord) {
  tag_OBJECT_DATA* m = core.currentModel;
  const bool settled = !core.errorCount && w.keptEdges > 0 && (!m->pfFaces || m->runFaceCount > 0);
  const bool edgesWord = settled && w.keptEdgesSummed;
  const bool facesWord = settled && m->pfFaces && w.keptFacesSummed && !(w.Seen() & Weld::kSawQuadMate);
  if (edgesWord) Weld_Remember_Distinct_Edges(m->pfEdges, m->pfEdgeCount, m->pfVertexCount, w.keptEdgeSum);
  if (facesWord) Weld_Remember_Distinct_Faces(m->pfFaces, m->pfFaceCount, w.keptFaceSum);
  if (gaveWord) *gaveWord = edgesWord && facesWord;
  if (!sound) return;
  *sound = settled;
  *saw = w.Seen();
}

}  // namespace

void Weld_Work(TVexaBase& core, int compact, int withinDistance, const char* layerName, const Split_Sound* split,
               bool* sound, unsigned* saw, bool* gaveWord) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pfVertexCount || !m->pfEdgeCount || !m->pfVertices || !m->pfEdges) return;
  const Weld_Status status{core, layerName, m->pfVertexCount >= 500000};
  // Every way out clears the status text.
  struct ClearStatus {
    TVexaBase* core;
    ~ClearStatus() { core->SetStatusbarText(nullptr); }
  } clearStatus{&core};

  status.Show("Remove Duplicates");
  core.errorCount = 0;
  core.viewAbort = 0;
  Weld w(core);
  if (!w.Range_Checks(split)) return;
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  status.Show("Remove Duplicate Vertices");
  // Edges and faces a reader left distinct, numbered by the free edges'
  // pass, which found every vertex an end of an edge: when no vertex
  // merges, each vertex's mark ends as its own index, which the merge may
  // leave at once.
  bool ownMarks = w.edgesDistinct && w.facesDistinct && compact && m->pfFaces && !core.errorCount && w.splitUsed &&
                  w.splitUsed->cornersApart && w.splitUsed->edgesNumbered && w.splitUsed->verticesUsed;
  bool merged = false;
  if (!Merge_Vertices(core, w, withinDistance, &ownMarks, &merged)) return;
  // A weld that ends before its compaction leaves the marks as they would
  // be had they held the heads.
  struct Spill {
    const Weld& w;
    ~Spill() {
      if (!w.verticesMarked) w.Spill_Heads();
    }
  } spill{w};
  // The edges' and faces' corners move to the merged vertices within the
  // passes that count their uses.
  status.Show("Remove Duplicate Edges");
  const bool asRead =
      !merged && w.allPresent && w.edgesDistinct && w.facesDistinct && compact && m->pfFaces && !core.errorCount;
  if (asRead) Keep_All_As_Read(core, w, status, ownMarks);
  if (asRead || Drop_Duplicates(core, w, status, compact, merged)) Report_Compacted(core, w, sound, saw, gaveWord);
}

}  // namespace vexa_weld

void TGeometryPart::Check_PF_Duplicates(int compact, int withinDistance, const char* layerName) {
  vexa_weld::Weld_Work(core, compact, withinDistance, layerName, nullptr, nullptr, nullptr, nullptr);
}
