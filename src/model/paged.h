// Element i of a paged element array, or null outside it (i below zero reads
// element 0). They need no core: an array holds its own pages.
#pragma once

struct tag_CLOUD_COLOR_RGB;
struct tag_CLOUD_COLORS;
struct tag_CONNECT;
struct tag_CONNECTS;
struct tag_EDGE;
struct tag_FACE_EXTRA;
struct tag_FACE_CORNERS;
using tag_FACE_COLOURS = float[3][4];
struct tag_EDGES;
struct tag_FVECTOR;
struct tag_FVECTORS;
struct tag_VERTEX_AUX;

tag_FVECTOR* Get_Vertex(tag_FVECTORS* array, int i);
tag_EDGE* Get_Edge(tag_EDGES* array, int i);
tag_CONNECT* Get_Connect(tag_CONNECTS* array, int i);
tag_CLOUD_COLOR_RGB* Get_Cloud_Color(tag_CLOUD_COLORS* array, int i);

// A face's corner values (texture coordinates, normals, colours), kept beside
// the face records. Face i's values, or zeros when the array has none (i
// below zero reads face 0, as Get_Connect does).
tag_FACE_EXTRA Face_Extra(const tag_CONNECTS* array, int i);
// Face i's texture coordinates and normals to change: the array's are made,
// zeroed, the first time a face needs them. Null outside the array or when
// memory runs out (then counted in the error counter of the core that made
// the array, with the program's message).
tag_FACE_CORNERS* Face_Extra_Set(tag_CONNECTS* array, int i);
// The same for the face's colours, which are kept apart.
tag_FACE_COLOURS* Face_Colours_Set(tag_CONNECTS* array, int i);
// The same for a face record of the array.
tag_FACE_EXTRA Face_Extra(const tag_CONNECTS* array, const tag_CONNECT* face);
tag_FACE_CORNERS* Face_Extra_Set(tag_CONNECTS* array, const tag_CONNECT* face);
tag_FACE_COLOURS* Face_Colours_Set(tag_CONNECTS* array, const tag_CONNECT* face);
// All of face i's values at once. Colours are stored only when some are set
// or the array already keeps them. False outside the array or when memory
// runs out (reported as Face_Extra_Set says).
bool Face_Extra_Put(tag_CONNECTS* array, int i, const tag_FACE_EXTRA& values);
// Index of a record of the array, or -1 for one that is not.
int Face_Index(const tag_CONNECTS* array, const tag_CONNECT* face);
// Whether any face of the array has corner values, and whether any has
// colours.
bool Has_Face_Extras(const tag_CONNECTS* array);
bool Has_Face_Colours(const tag_CONNECTS* array);
// Face `from` over face `to`, record and corner values; either array may be
// the other. False when a face is missing (nothing copied) or memory for the
// values runs out (the record is copied, its values are zero).
bool Copy_Face(tag_CONNECTS* toArray, int to, const tag_CONNECTS* fromArray, int from);

// A vertex's auxiliary triple, kept beside the vertex records. Vertex i's
// triple, or zeros when the array has none or i is outside it (i below zero
// reads vertex 0, as Get_Vertex does).
tag_VERTEX_AUX Vertex_Aux(const tag_FVECTORS* array, int i);
// Vertex i's triple to change: the array's are made, zeroed, the first time
// a vertex needs one. Null outside the array or when memory runs out (then
// counted in the error counter of the core that made the array, with the
// program's message).
double* Vertex_Aux_Set(tag_FVECTORS* array, int i);
// Whether any vertex of the array has a triple.
bool Has_Vertex_Aux(const tag_FVECTORS* array);
// Every triple of the array gone: they read as zeros again.
void Drop_Vertex_Aux(tag_FVECTORS* array);
// Index of a record of the array, or -1 for one that is not.
int Vertex_Index(const tag_FVECTORS* array, const tag_FVECTOR* vertex);
// Vertex `from` over vertex `to`, record and triple; either array may be the
// other. False when a vertex is missing (nothing copied) or memory for the
// triples runs out (the record is copied, its triple is zero).
bool Copy_Vertex(tag_FVECTORS* toArray, int to, const tag_FVECTORS* fromArray, int from);
