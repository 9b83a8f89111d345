// The bevel file (".bvl"): the two profiles of one bevel set in the
// program's chunk file form, "VEXA", version 1, "BVLS", then the chunks
// "BVLT" (the entry total), "BVLU" and "BVLL" (widths, then heights, as
// big-endian doubles).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "extrude/bevel_tables.h"
#include "extrude/extrude_part.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/small_file.h"

namespace {
// A bevel file of the most steps is 40 + 32 · kMostBevels bytes; anything
// much larger is not read.
constexpr size_t kMostBytes = 16 << 20;

uint32_t Id(const char* four) {
  return uint32_t(uint8_t(four[0])) << 24 | uint32_t(uint8_t(four[1])) << 16 | uint32_t(uint8_t(four[2])) << 8 |
         uint8_t(four[3]);
}

// Steps of a profile before its first step of no width and no height, at least 1.
int Steps_In_Use(const tag_IFF_EXTRUSION* s, int first) {
  const int n = s->TotalBevels;
  if (!s->StepWidth || !s->StepHeight) return 1;
  int k = 0;
  while (k < n && !(s->StepWidth[first + k + 1] == 0 && s->StepHeight[first + k + 1] == 0)) ++k;
  return k < 1 ? 1 : k;
}
}  // namespace

int TExtrudePart::Load_Bevel_File(const char* path, tag_IFF_EXTRUSION* set) {
  if (!set) return 0;
  if (!set->InsetDistance) {
    if (set->TotalBevels < 6) set->TotalBevels = 6;
    aka_AllocInside_IFF_Extrude(set);
  }
  std::vector<uint8_t> bytes;
  bool valid = false;
  if (set->InsetDistance && Read_Small_Regular_File(path, kMostBytes, &bytes)) {
    TByteReader in(bytes, TByteReader::kBigEndian);
    uint32_t tag = 0, version = 0, type = 0;
    valid = in.U32(&tag) && in.U32(&version) && in.U32(&type) && tag == Id("VEXA") && version == 1 &&
            type == Id("BVLS");
    uint32_t id = 0, size = 0;
    while (valid && in.U32(&id) && in.U32(&size)) {
      const uint64_t padded = uint64_t(size) + (size & 1);
      const int n = set->TotalBevels;
      if (id == Id("BVLT") && size == 4) {
        uint32_t raw = 0;
        if (!in.U32(&raw)) break;
        int64_t t = int32_t(raw);
        if (t < 6) t = 6;
        if (t > kMostBevels || t == n) continue;
        aka_ReAllocInside_IFF_Extrude(set, int(t));
        continue;
      }
      if ((id == Id("BVLU") || id == Id("BVLL")) && size % 16 == 0) {
        const int first = id == Id("BVLU") ? 0 : n;
        const uint64_t m = size / 16;
        bool whole = true;
        for (double* values : {set->StepWidth, set->StepHeight})
          for (uint64_t k = 0; k < m && whole; ++k) {
            double value = 0;
            whole = in.Finite_F64(&value);
            if (whole && k < uint64_t(n)) values[first + 1 + int(k)] = value;
          }
        // A chunk cut short by the end of the file ends the reading; the steps it
        // did not deliver keep their values.
        if (!whole) break;
        continue;
      }
      if (!in.Skip(padded)) break;
    }
  }
  set->UpperCount = Steps_In_Use(set, 0);
  set->LowerCount = Steps_In_Use(set, set->TotalBevels);
  return valid ? 1 : 0;
}

int TExtrudePart::Save_Bevel_File(const char* path, tag_IFF_EXTRUSION* set) {
  if (!path || !*path || !set) return 0;
  // An error counted earlier in the same dialog stops the save; the file
  // that was there stays as it was.
  if (core.errorCount || core.viewAbort) return 0;
  const int n = set->TotalBevels;
  if (n < 0 || n > kMostBevels) return 0;
  std::string bytes;
  TByteWriter out(bytes, TByteWriter::kBigEndian);
  // A profile: the widths of its steps, then their heights.
  auto profile = [&](const char* id, int first) {
    const size_t start = out.Begin_Chunk(id);
    for (const double* values : {set->StepWidth, set->StepHeight})
      for (int k = 1; k <= n; ++k) out.F64(values ? values[first + k] : 0.0);
    out.End_Chunk(start);
  };
  out.Bytes("VEXA", 4);
  out.U32(1);  // the version
  out.Bytes("BVLS", 4);
  out.Chunk("BVLT", 4);
  out.U32(uint32_t(n));
  profile("BVLU", 0);
  profile("BVLL", n);
  return Write_Small_File(core, path, bytes, "Save Bevels") ? 1 : 0;
}
