// Latitudes and longitudes as the "Output For Google Earth" dialog edits
// them: whole degrees, whole minutes, seconds and a hemisphere flag.
#pragma once

struct tag_DMS {
  int degrees = 0;
  int minutes = 0;
  double seconds = 0;
  int southOrWest = 0;  // 1: south for a latitude, west for a longitude
};

// Signed decimal degrees to degrees, minutes and seconds.
tag_DMS Calculate_DMS(double value);
// Back to signed decimal degrees; minutes and seconds may exceed 59 and 60.
double Combine_DMS(const tag_DMS& dms);
// A degrees or minutes edit: a whole number, made positive; anything else is 0.
int Read_DMS_Whole(const char* text);
