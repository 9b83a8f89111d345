// Values of a work area's special mode (`dxfToDxfMode`) that the input type
// sets.
#pragma once

// "_DXF To DXF": the drawing is kept as raw DXF records, to be written back.
constexpr int kDxfKeptRecords = 1;
// XYZ points.
constexpr int kXyzPoints = 2;
// Elevation-grid lines written as DXF: latitude/longitude profiles and
// contour lines.
constexpr int kGridProfiles = 5;
constexpr int kGridContourLines = 6;
