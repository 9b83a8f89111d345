// The size of the picture the 3D-to-2D conversion draws and traces.
#pragma once

// The view's size grown 5 rows at a time, keeping its aspect ratio, while it
// fits the largest off-screen buffer; then cut to that buffer.
void Trace_Picture_Size(int viewWidth, int viewHeight, int maxWidth, int maxHeight, int* width, int* height);
