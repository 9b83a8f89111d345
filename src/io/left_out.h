// What a save leaves out of the model: every kind of data the model holds
// that the output type's files do not carry, or that an export option left
// out, and the values its writer had to move. The save says it once, after
// the files were written.
#pragma once

#include <string>

class TVexaBase;
struct tag_DXF_DATA;

// What a writer holds besides faces, from its kind's facts: line chunks and
// point clouds (when the export options ask for them).
bool Writes_Lines(int kind);
bool Writes_Clouds(int kind);

enum class TChunkSort { kEmpty, kMesh, kLines, kPoints };
TChunkSort Sort_Of(const tag_DXF_DATA* c);

// The left-out text of a save of the model as `kind` and the current
// output type; empty when the files hold everything.
std::string Left_Out_Text(TVexaBase& v, int kind);
