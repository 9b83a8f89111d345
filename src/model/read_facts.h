// What a reader knows of the chunks it made, told to the after-read set-up
// (TModelPart::After_Read_Setup), which then spares the passes that would
// find nothing in them. A fact holds for a chunk as the reader left it: the
// set-up takes it only while the chunk's arrays and counts are the ones the
// reader told, and forgets every fact when it ends. A reader forgets what an
// earlier read told as it begins, and tells only when its read has gone well.
#pragma once

struct tag_DXF_DATA;

// The chunk's faces are plain triangles, as the STL reader makes them: every
// edge joins two different vertices in range and lies on a face; every face
// names three different edges in range; no face is half of a quad or has a
// texture coordinate, a normal or a colour of its own, and the chunk has no
// vertex normals. The weld after the read runs on the chunk.
void Read_Fact_Plain_Triangles(tag_DXF_DATA* chunk);

// As Read_Fact_Plain_Triangles, and more: the weld after the read would
// keep every element of the chunk as it is. No two vertices lie within the
// weld's tolerance (kWeldTolerance) of each other, no two edges join the
// same two vertices, no face has two corners at one vertex and no two
// faces have the same corners in the same turn; every vertex is on an
// edge. The marks are the ones the weld leaves: each element's its index.
void Read_Fact_Weld_Keeps(tag_DXF_DATA* chunk);

// Whether the chunk, as it is now, is one a reader told plain triangles of.
bool Read_Fact_Is_Plain(tag_DXF_DATA* chunk);

// Whether the chunk, as it is now, is one a reader told the weld keeps.
bool Read_Fact_Weld_Would_Keep(tag_DXF_DATA* chunk);

// The after-read weld is about to run on the chunk, one told plain.
void Read_Fact_Welding(tag_DXF_DATA* chunk);

// Whether the weld ran on the chunk, told plain, and left it as it was: its
// arrays and counts are the ones the reader told.
bool Read_Fact_Welded_Plain(tag_DXF_DATA* chunk);

// The set-up left the chunk, one told the weld keeps, as its weld would.
void Read_Fact_Left_As_Welded(tag_DXF_DATA* chunk);

// While one lives, the set-up's layer merge welds the chunks: those it left
// as welded, unchanged since, are kept as they are (Read_Fact_Merge_Keeps).
class Read_Fact_Merge_Scope {
 public:
  Read_Fact_Merge_Scope();
  ~Read_Fact_Merge_Scope();
  Read_Fact_Merge_Scope(const Read_Fact_Merge_Scope&) = delete;
  Read_Fact_Merge_Scope& operator=(const Read_Fact_Merge_Scope&) = delete;
};

// Whether the layer merge's weld of the chunk, as it is now, keeps it.
bool Read_Fact_Merge_Keeps(tag_DXF_DATA* chunk);

// Every fact told is forgotten.
void Read_Facts_Forget();
