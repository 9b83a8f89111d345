// Element i of a paged element array, or null outside it (i below zero reads
// element 0). They need no core: an array holds its own pages.
#pragma once

struct tag_CLOUD_COLOR_RGB;
struct tag_CLOUD_COLORS;
struct tag_CONNECT;
struct tag_CONNECTS;
struct tag_EDGE;
struct tag_EDGES;
struct tag_FVECTOR;
struct tag_FVECTORS;

tag_FVECTOR* Get_Vertex(tag_FVECTORS* array, int i);
tag_EDGE* Get_Edge(tag_EDGES* array, int i);
tag_CONNECT* Get_Connect(tag_CONNECTS* array, int i);
tag_CLOUD_COLOR_RGB* Get_Cloud_Color(tag_CLOUD_COLORS* array, int i);
