// The size of the picture the 3D-to-2D conversion draws and traces, and
// what it leaves out.
#pragma once

#include <string>

struct tag_OBJECT_DATA;

// The view's size grown 5 rows at a time, keeping its aspect ratio, while it
// fits the largest off-screen buffer; then cut to that buffer.
void Trace_Picture_Size(int viewWidth, int viewHeight, int maxWidth, int maxHeight, int* width, int* height);

// The layers holding something that the conversion does not draw (hidden or
// see-through) and so removes with the rest of the model: their count, and
// a sentence that names them for the question asked first (empty when none).
int Layers_Left_Out_Of_Outlines(tag_OBJECT_DATA* m, std::string* sentence);
