// The values a face holds across its surface: its corners' texture places,
// normals and colours, blended for a point of the face. The tools that put
// a new corner inside a face or on its side (divide, fracture, an edge's
// division) give it what the face holds at that place, so the picture, the
// shading and the colours do not move.
#pragma once

struct tag_CONNECT;
struct tag_FACE_EXTRA;

// Corner `slot` of `out` set to what `face` holds at the point whose
// weights on its corners are w (they add up to 1): each value blended, the
// normal made unit length again. A corner's own place (a weight of 1)
// takes its values as they are.
void Blend_Corner(const tag_FACE_EXTRA& face, const double w[3], tag_FACE_EXTRA* out, int slot);

// The weights of point p on the triangle a, b, c, in the triangle's plane
// (a point off it is taken where it lies over the plane). False for a
// triangle of no area; w then gives its first corner alone.
bool Corner_Weights(const double a[3], const double b[3], const double c[3], const double p[3], double w[3]);

// The weights of point p on the side from a to b, at the place of the side
// nearest p: 1 - t and t.
void Side_Weights(const double a[3], const double b[3], const double p[3], double w[2]);

// Whether two faces of a chunk hold the same values where they meet at a
// vertex (corner sa of face a, corner sb of face b): the same flags, and
// the same texture place, colour and normal where they hold them. A side
// where they differ is a seam, which no tool may close over.
bool Same_Corner_Values(const tag_CONNECT& a, const tag_FACE_EXTRA& va, int sa, const tag_CONNECT& b,
                        const tag_FACE_EXTRA& vb, int sb, bool normals);

// A face made from part of another, or laid beside it, carries what belongs
// to the surface there: its layer, surface and group, whether it shows,
// which corner values it holds and the part of a solid it is.
void Inherit_Face(tag_CONNECT* g, const tag_CONNECT& f);
// Whether two faces belong to one surface: the same layer and material and
// the same part of a solid. Faces of two never pair into one quad, which
// holds one of each.
bool Same_Surface(const tag_CONNECT& a, const tag_CONNECT& b);
