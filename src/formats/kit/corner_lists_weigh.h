// The per-corner lists a writer makes (normals, texture coordinates and
// colours of every face corner, each sorted to share equal values) hold as
// much again as the model: they are weighed before they are made.
#pragma once

class TVexaBase;
struct tag_DXF_DATA;

// Whether the lists asked for, for the chunks from `first`, fit beside the
// model in the memory a read may use (weighed as the read weighed the model).
// When not, the write of `path` is refused: the reason is said, the error
// count rises and false comes back.
bool Writer_Corner_Lists_Fit(TVexaBase& v, const char* path, const tag_DXF_DATA* first, bool normals, bool uvs,
                             bool colours);
