// Moving one corner of a surface onto a neighbouring corner without moving
// the picture: each face around the moved corner that stays takes, at that
// corner, the value the target holds in the face's chart. A chart is the
// faces around the moved corner joined across the sides where both faces
// hold the same values at both ends; a seam (values that differ across a
// side) parts two charts. A move that leaves a chart holding no value at the
// target, or two that differ, would slide the picture there: it is refused.
//
// The removal of slivers and the reduction of polygons move corners this
// way; each reads the values its own way, through a fan:
//   int Size() const                     the faces around the moved corner
//   const int* Face(int a) const         face a's three corners
//   bool Has(int a, int k) const         whether face a holds values at corner k
//   bool Same(int a, int b, int k) const whether faces a and b hold the same at corner k
#pragma once

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

class TCornerCharts {
public:
  // Face `face` of the fan takes, at the moved corner, what face `from`
  // holds at the target.
  struct Take {
    int face, from;
  };

  // The charts of the faces around `moved`.
  template <class Fan>
  void Join(const Fan& fan, int moved) {
    const int F = fan.Size();
    Start(F);
    sides_.clear();
    for (int a = 0; a < F; ++a)
      for (int j = 0; j < 3; ++j)
        if (const int n = fan.Face(a)[j]; n != moved) sides_.push_back({n, a});
    std::sort(sides_.begin(), sides_.end());
    for (size_t i = 0; i < sides_.size(); ++i)
      for (size_t j = i + 1; j < sides_.size() && sides_[j].first == sides_[i].first; ++j) {
        const int n = sides_[i].first, a = sides_[i].second, b = sides_[j].second;
        if (fan.Same(a, b, moved) && fan.Same(a, b, n)) Link(a, b);
      }
  }
  // The same built by the caller, who knows which faces meet: each of the
  // fan's `faces` its own chart, then Link for two faces that meet across a
  // side and hold the same values at both its ends.
  void Start(int faces) {
    chart_.resize(size_t(faces));
    std::iota(chart_.begin(), chart_.end(), 0);
  }
  void Link(int a, int b) { chart_[size_t(Root(a))] = Root(b); }
  // The chart face a lies in, named by one of its faces.
  int Chart(int a) { return Root(a); }

  // What each face of the fan that stays takes when the corner joined last
  // moves onto `target` (the faces that hold both go); false when a chart
  // would slide. `takes` may be null when only the answer counts.
  template <class Fan>
  bool Targets(const Fan& fan, int moved, int target, std::vector<Take>* takes) {
    const int F = fan.Size();
    if (takes) takes->clear();
    // Per chart: 0 no value at the target yet, 1 one, 2 two that differ.
    source_.assign(size_t(F), -1);
    state_.assign(size_t(F), 0);
    auto holds = [&](int a) {
      const int* c = fan.Face(a);
      return c[0] == target || c[1] == target || c[2] == target;
    };
    for (int a = 0; a < F; ++a) {
      if (!holds(a)) continue;
      const size_t r = size_t(Root(a));
      if (!state_[r])
        source_[r] = a, state_[r] = 1;
      else if (state_[r] == 1 && !fan.Same(source_[r], a, target))
        state_[r] = 2;
    }
    for (int a = 0; a < F; ++a) {
      if (holds(a) || !fan.Has(a, moved)) continue;
      const size_t r = size_t(Root(a));
      if (state_[r] != 1) return false;
      if (takes) takes->push_back({a, source_[r]});
    }
    return true;
  }

private:
  int Root(int a) {
    while (chart_[size_t(a)] != a) a = chart_[size_t(a)] = chart_[size_t(chart_[size_t(a)])];
    return a;
  }
  std::vector<int> chart_, source_;
  std::vector<std::pair<int, int>> sides_;  // a corner beside the moved one, the fan's face that has it
  std::vector<unsigned char> state_;
};
