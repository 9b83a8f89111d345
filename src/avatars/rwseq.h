// SEQ avatar animations: a binary form of big-endian keys and stage tracks,
// and a text form ("AWSQ Version=1 ..."). One object, created by the core
// and kept in the global `rwseq`; the avatar page reads, inserts and saves
// through it. The joint list it fills is the core's jointRows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/large_vector.h"

class TVexaBase;
struct tag_AV_ACTION;
struct tag_DXF_LAYER;
struct tag_SEQ_STAGE;

class TRwseq {
public:
  explicit TRwseq(TVexaBase* core);
  ~TRwseq();
  TRwseq(const TRwseq&) = delete;
  TRwseq& operator=(const TRwseq&) = delete;

  // Content test of the file in inBuffer: 1 binary form, 2 text form, 0 neither.
  int Is_It_SEQ();
  // The next data line of the text in inBuffer into lineBuffer, empty at the
  // end; a key line may begin with a sign, so that a negative time is seen.
  void Read_AWSQ_Line(bool keyLine = false);
  // Parse inBuffer into the joint list; 0 success, 1 failure.
  int Read_AW_SEQ_File();
  int Read_LF_SEQ_File();
  // The whole read into the current work area's avatar, messages included.
  // True when the animation was replaced.
  bool Read_SEQ_File(const char* path);
  // The whole write of the current work area's avatar; false when nothing
  // or only part was written (the caller removes nothing: the file is staged).
  bool Write_SEQ_File(const char* path);

  int Alloc_SeqJoint_Array(int n);
  // Room for up to `keys` keys of all joints together, of `keyBytes` bytes
  // each, that the key arrays of this read are then cut from.
  void Reserve_Key_Pool(uint64_t keys, uint64_t keyBytes);
  int Alloc_SeqJoint_DataArrays(int joint, int n);
  void Free_SeqJoint_Array();
  int Alloc_stageData(int n);
  void Free_stageData();
  void Get_jointOutName(const tag_DXF_LAYER* layer);
  // The lowest tag whose layer, AW, SEQ or alternative name is `name`; 0 none.
  int Match_Joint_Tag(const char* name) const;

  Large_Vector<uint8_t> inBuffer;  // huge pages: a text SEQ runs to tens of megabytes
  // Set up as an empty line only: clearing it whole would cost fresh pages at start-up.
  char lineBuffer[32768];
  tag_SEQ_STAGE* stageData = nullptr;
  int32_t seqFrameCount = 0;
  double timeScale = 0;
  char axisPattern[40] = {}, anglePattern[40] = {}, translationPattern[40] = {};
  char jointOutName[80] = {};

private:
  // The file whole into inBuffer once its size and what its header declares
  // are weighed; false, with the reason said, when it is refused.
  bool Load_SEQ_File(const char* path);
  // The header in inBuffer (the first bytes of a file of `fileSize` bytes):
  // its counts against the bytes the file has, and what they and the file
  // need against the read's budget, which is charged for the file. False
  // with the reason kept when refused; a head that is no SEQ header is left
  // to the content test.
  bool Weigh_SEQ_Head(uint64_t fileSize);
  // Keeps the reason a read fails for, said after "Error reading SEQ file.";
  // returns 1, the parsers' failure.
  int Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int Fail_Memory();
  int Check_Joints(int64_t joints, uint64_t bytes, bool text);
  void Say_Error();
  char failReason_[320] = {};
  // Keys left out of a read that goes on: at frames outside 1..last, with a
  // value that is no number, or (text form) turning past a million degrees
  // or moving further than a float holds; the first one described. Said once
  // at the end, with the lines a text file holds past its header's limbs.
  bool Key_Taken(const char* owner, int key, int64_t frame, int64_t last, const float* values, int n);
  bool Key_In_Range(const char* owner, int key, double angle, const double moves[3]);
  void Note_First_Left_Out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Note_Lines_Past_Limbs(int limbs);
  void Say_Left_Out(const char* name, int32_t frames);
  int64_t keysOutside_ = 0, keysNotFinite_ = 0, keysOutOfRange_ = 0;
  char firstLeftOut_[160] = {};
  char linesPastLimbs_[200] = {};
  // The line of the text in inBuffer that starts at byte `at`, from 1.
  int64_t Line_Number(size_t at) const;
  size_t lineStart_ = 0;
  void Fill_Name_Tables();
  template <class T>
  T* Pool_Keys(int64_t n);
  void Free_Key_Pool();
  // New frames for the read keys in place of the old; false leaves the old.
  bool Replace_Frames();
  bool Place_Keys();
  bool Fill_Between_Keys();
  // Every so many keys: the share of the file read so far, and a look for
  // Esc. False once the read is cancelled.
  bool Read_Goes_On();
  // The same look for Esc while the keys are placed.
  bool Place_Goes_On();

public:
  // One joint's keys in the current form (text lines or binary keys) onto `out`.
  void Write_Joint_Keyframes(std::string& out, const tag_DXF_LAYER* layer);
  // Whether the joint is keyed at a frame: its joint key frames; in the text
  // form the pelvis also at the frames of the stage parts the user keeps,
  // since the text form holds them only in the pelvis's keys.
  bool Seq_Keyed_At(const tag_DXF_LAYER* layer, const tag_AV_ACTION& a) const;

private:

  TVexaBase* vexa_;
  size_t at_ = 0;  // read position in inBuffer
  int keysToPoll_ = 0;
  bool cancelled_ = false;
  // Alternative spellings of SEQ joint names, by tag: made at the first
  // match, so that every start of the program does not clear and fill them.
  struct TNameTables {
    char names[4][82][80];
  };
  std::unique_ptr<TNameTables> nameTables_;
  // One reserved span for the key arrays of a read: its pages are mapped
  // only as keys fill them, in huge pages, and it goes in one piece.
  uint8_t* keyPool_ = nullptr;
  size_t keyPoolSize_ = 0, keyPoolUsed_ = 0;
};

extern TRwseq* rwseq;

// Splits `line` in place at runs of blanks, commas and equals signs into at
// most `most` tokens; the rest of `tokens` is null. The count found.
int Seq_Tokens(char* line, const char** tokens, int most);
// A whole number as atoi reads it (leading digits after a sign, none gives
// 0), held at the int range instead of overflowing.
int Seq_Atoi(const char* text);
