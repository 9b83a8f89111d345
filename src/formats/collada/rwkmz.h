// The KMZ service object. Created once by the core and kept in the global
// `rwkmz`. A KMZ file is a ZIP archive of a KML document ("doc.kml") that
// places one COLLADA model on the globe, the model, and its pictures.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TVexaBase;
struct tag_DXF_DATA;
struct tag_OBJECT_DATA;

class TRwkmz {
 public:
  explicit TRwkmz(TVexaBase* core);
  ~TRwkmz() = default;
  TRwkmz(const TRwkmz&) = delete;
  TRwkmz& operator=(const TRwkmz&) = delete;

  // ---- reader ----
  void Read_KMZ_File(const char* path);
  // Scans the KML text into the KML values below.
  void Do_Read_KML_File(const std::string& text);
  void Init_KML_Data();

  // ---- writer ----
  void Write_KMZ_File(const char* path, tag_DXF_DATA* firstChunk);
  // The KML document for the current placement; `modelEntry` is the model's archive name.
  std::string Doc_KML_Text(const std::string& modelEntry);

  // An archive entry name that is safe to take: no "..", no absolute start.
  static bool Safe_Entry_Name(const char* name);
  // A folder name from KML or typed, made into a relative folder without
  // "." or ".." parts, backslashes or control characters.
  static std::string Clean_Folder(const std::string& folder);

  // ---- KML values of the last document read ----
  int lookAtCount = 0, modelCount = 0;
  int modelsNotTaken = 0;  // Models after the first, whose placement is not taken
  int modelAltitudeMode = 1, lookAtAltitudeMode = 1;
  double location[3] = {}, orientation[3] = {}, scale[3] = {1, 1, 1};
  double lookAt[6] = {};  // latitude, longitude, altitude, heading, tilt, range
  std::string folderName, folderDescription, placemarkName, placemarkDescription, link;

 private:
  TVexaBase* vexa_;
  // KML scanner state.
  const std::string* text_ = nullptr;
  std::string segment_;
  int found_ = 0, empty_ = 0, number_ = -1;
  int Segment(int position);
  int Handle_LookAt(int position);
  int Handle_Placemark(int position);
  int Handle_Model(int position);
  int Handle_Values(int position, int own, int take, const int* names, double* values, int count, int* counter);
  int Handle_Link(int position, int take);
  // The KML document read, and its view and the model's placement made the
  // model's Google Earth values.
  void Take_KML_Placement(const std::string& kml, tag_OBJECT_DATA* model);
  void Note_Pictures_Outside(const std::vector<std::pair<std::string, std::string>>& pictures);
  bool Valid(int p) const { return text_ && p >= 0 && p < int(text_->size()); }
  // Where a routine whose element never ends stops: the text's end.
  int Text_End() const { return text_ ? int(text_->size()) : 0; }
};

extern TRwkmz* rwkmz;
