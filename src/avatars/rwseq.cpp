/*
 * Tells the binary and text SEQ forms apart, steps through text lines and tokens, matches joint
 * names to tags, and provides the memory a read fills. The joint list comes first, then the key
 * pool, then each joint's arrays, because allocating the list also drops the pool. Arrays are cut
 * from the pool when it has room for them and are separate blocks otherwise; both ways charge the
 * read's budget.
 */
#include "avatars/rwseq.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "app/vexabase.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "io/byte_reader.h"
#include "io/read_budget.h"
#include "model/alloc.h"
#include "model/mystring.h"
#include "model/spare_pages.h"

TRwseq* rwseq = nullptr;

namespace {
// Spellings other exporters use for a tag's SEQ joint; an empty entry keeps
// the SEQ name.
struct TSeqSpelling {
  int tag;
  const char* names[4];
};
constexpr TSeqSpelling kSeqSpellings[] = {
    {5, {"r_sternum", "rsternum", "rtopshould", "rtopshoulder"}},
    {6, {"r_shoulder", "rshoulder", "r_upper_arm", "r_upper_ar"}},
    {7, {"r_elbow", "relbow", "r_forearm", "rforearm"}},
    {8, {"r_wrist", "rwrist", "r_hand", "rhand"}},
    {9, {"r_fingers", "rfingers", "", ""}},
    {10, {"l_sternum", "lsternum", "ltopshould", "ltopshoulder"}},
    {11, {"l_shoulder", "lshoulder", "l_upper_arm", "l_upper_ar"}},
    {12, {"l_elbow", "lelbow", "l_forearm", "lforearm"}},
    {13, {"l_wrist", "lwrist", "l_hand", "lhand"}},
    {14, {"l_fingers", "lfingers", "", ""}},
    {15, {"r_hip", "rhip", "r_thigh", "rthigh"}},
    {16, {"r_knee", "rknee", "", ""}},
    {17, {"r_ankle", "rankle", "r_foot", "rfoot"}},
    {18, {"r_toes", "rtoes", "", ""}},
    {19, {"l_hip", "lhip", "l_thigh", "lthigh"}},
    {20, {"l_knee", "lknee", "", ""}},
    {21, {"l_ankle", "lankle", "l_foot", "lfoot"}},
    {22, {"l_toes", "ltoes", "", ""}},
    {25, {"tail_2", "tail01", "", ""}},
    {26, {"tail_3", "tail02", "", ""}},
    {27, {"tail_4", "tail03", "", ""}},
    {29, {"obj_2", "obj01", "", ""}},
    {30, {"obj_3", "obj02", "", ""}},
};

template <class T>
T* Seq_Calloc(int64_t n) {
  // Taken from the read's budget first, so a count that passed the byte
  // checks still cannot ask for more than the machine can give.
  if (n <= 0 || !Read_Budget().Take_Bytes(Budget_Times(n, int64_t(sizeof(T))))) return nullptr;
  return static_cast<T*>(Model_Calloc(uint64_t(n), sizeof(T)));
}
}  // namespace

TRwseq::TRwseq(TVexaBase* core) : vexa_(core) { lineBuffer[0] = 0; }

TRwseq::~TRwseq() {
  Free_stageData();
  Free_Key_Pool();
}

void TRwseq::Fill_Name_Tables() {
  // Without the SEQ names nothing is built, and a later call tries again. If the allocation fails,
  // matching goes on without the alternative spellings.
  if (nameTables_ || !vexa_ || !vexa_->Avatars().seqTagNames) return;
  nameTables_.reset(new (std::nothrow) TNameTables());
  if (!nameTables_) return;
  auto& tables = nameTables_->names;
  for (auto& table : tables)
    for (int k = 0; k < 82 && k < vexa_->Avatars().seqTagNamesCount; ++k)
      my_strcpy(table[k], 80, vexa_->Avatars().seqTagNames[k]);
  // Each of the four tables starts as a copy of the SEQ names and is overwritten only where a
  // spelling exists: for tag 16, tables 0 and 1 get "r_knee" and "rknee", while 2 and 3 keep the
  // SEQ name.
  for (const TSeqSpelling& s : kSeqSpellings)
    for (int t = 0; t < 4; ++t)
      if (s.names[t][0]) my_strcpy(tables[t][s.tag], 80, s.names[t]);
}

int TRwseq::Match_Joint_Tag(const char* name) const {
  const_cast<TRwseq*>(this)->Fill_Name_Tables();
  const TVexaBase& v = *vexa_;
  // Tags are the outer loop, so a lower tag wins whichever table holds its name. Tag 0 is passed
  // over because 0 means no match.
  for (int k = 1; k <= 81; ++k) {
    for (char (*table)[80] : {v.Avatars().avTagNames, v.Avatars().awTagNames, v.Avatars().seqTagNames})
      if (table && my_stricmp(name, table[k]) == 0) return k;
    if (nameTables_)
      for (const auto& alt : nameTables_->names)
        if (alt[k][0] && my_stricmp(name, alt[k]) == 0) return k;
  }
  return 0;
}

// Returns 0 on success and 1 on failure, a count of zero or less included. The old list is gone in
// either case.
int TRwseq::Alloc_SeqJoint_Array(int n) {
  Free_SeqJoint_Array();
  if (n <= 0) return 1;
  tag_SEQ_JOINT* list = Seq_Calloc<tag_SEQ_JOINT>(n);
  if (!list) return 1;
  vexa_->Avatars().jointRows = list;
  vexa_->Avatars().jointRowCount = n;
  return 0;
}

void TRwseq::Reserve_Key_Pool(uint64_t keys, uint64_t keyBytes) {
  // Arrays cut from an earlier pool dangle after this, so the rows that use them must be released
  // first.
  Free_Key_Pool();
  // Never more than the read may take; address space alone costs nothing
  // until keys are written.
  constexpr uint64_t kHuge = uint64_t(2) << 20;
  const uint64_t left = uint64_t(std::max<int64_t>(Read_Budget().Bytes_Left(), 0));
  // Dividing the budget avoids an overflowing product. Too many keys, or a key size of 0, reserve
  // all that is left.
  uint64_t bytes = keyBytes && keys <= left / keyBytes ? keys * keyBytes : left;
  if (bytes < 2 * kHuge) return;  // small reads take plain blocks
  // Rounds up to whole 2 MiB units, so 5 MiB becomes 6 MiB.
  bytes = (bytes + kHuge - 1) & ~(kHuge - 1);
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // Not fatal: with no pool, each key array gets its own block.
  if (p == MAP_FAILED) return;
  Model_Advise_Huge_Pages(p, bytes);
  keyPool_ = static_cast<uint8_t*>(p);
  keyPoolSize_ = bytes;
  keyPoolUsed_ = 0;
}

void TRwseq::Free_Key_Pool() {
  if (keyPool_) ::munmap(keyPool_, keyPoolSize_);
  keyPool_ = nullptr;
  keyPoolSize_ = keyPoolUsed_ = 0;
}

// The next n zeroed records of the pool (never handed out before), or null
// when the pool is missing or full.
template <class T>
T* TRwseq::Pool_Keys(int64_t n) {
  static_assert(alignof(T) <= 8);
  // Rounds the start up to a multiple of 8, so 20 used bytes put the next array at 24. The
  // assertion above keeps out types that need more.
  const uint64_t at = (keyPoolUsed_ + 7) & ~uint64_t(7);
  if (!keyPool_ || n <= 0 || at > keyPoolSize_ || uint64_t(n) > (keyPoolSize_ - at) / sizeof(T)) return nullptr;
  // The budget is charged here, as records are handed out; reserving the pool charged nothing.
  if (!Read_Budget().Take_Bytes(Budget_Times(n, int64_t(sizeof(T))))) return nullptr;
  keyPoolUsed_ = at + uint64_t(n) * sizeof(T);
  return reinterpret_cast<T*>(keyPool_ + at);
}

// Call this once per joint of a fresh list, since the row's pointers are overwritten without being
// freed.
int TRwseq::Alloc_SeqJoint_DataArrays(int joint, int n) {
  TVexaBase& v = *vexa_;
  if (!v.Avatars().jointRows || joint < 0 || joint >= v.Avatars().jointRowCount || n <= 0) return 1;
  tag_SEQ_JOINT& j = v.Avatars().jointRows[joint];
  const bool text = v.Avatars().seqFileKind == 2;
  // The arrays one after another, with room to align each.
  const uint64_t need = uint64_t(n) * (sizeof(int32_t) + sizeof(tag_QUAT) + (text ? 3 * sizeof(float) : 0)) + 16;
  // Decided once for all of the joint's arrays, because the single keysPooled flag tells
  // Free_JointRows whether to free all of them or none.
  const bool pooled = keyPool_ && need <= keyPoolSize_ - keyPoolUsed_;
  j.keysPooled = pooled;
  auto take = [&]<class T>(T*& keys) { keys = pooled ? Pool_Keys<T>(n) : Seq_Calloc<T>(n); };
  take(j.keyFrames);
  take(j.keyRotations);
  if (text) take(j.keyTranslationX), take(j.keyTranslationY), take(j.keyTranslationZ);
  j.keyCount = n;
  const bool moves = !text || (j.keyTranslationX && j.keyTranslationY && j.keyTranslationZ);
  // After a failure the arrays that were obtained stay in the row, and Free_SeqJoint_Array
  // releases them with the list.
  return j.keyFrames && j.keyRotations && moves ? 0 : 1;
}

void TRwseq::Free_SeqJoint_Array() {
  vexa_->Avatars().Free_JointRows();
  Free_Key_Pool();
}

int TRwseq::Alloc_stageData(int n) {
  Free_stageData();
  if (n <= 0) return 1;
  stageData = Seq_Calloc<tag_SEQ_STAGE>(n);
  return stageData ? 0 : 1;
}

void TRwseq::Free_stageData() {
  Model_Free(stageData);
  stageData = nullptr;
}

void TRwseq::Get_jointOutName(const tag_DXF_LAYER* layer) {
  jointOutName[0] = 0;
  if (!layer) return;
  int tag = layer->origLD.avTag;
  // A tag outside 0 to 81 would index past the names; as 0 it selects the layer's own name.
  if (tag < 0 || tag > 81) tag = 0;
  const char* name =
      tag && vexa_->set.avatar.awOutName && vexa_->Avatars().seqTagNames ? vexa_->Avatars().seqTagNames[tag] : layer->name;
  my_strcpy(jointOutName, sizeof jointOutName, name);
  for (char* c = jointOutName; *c; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = char(*c - 'A' + 'a');
}

int TRwseq::Is_It_SEQ() {
  const uint8_t* bytes = inBuffer.data();
  if (inBuffer.size() >= 4) {
    const uint32_t id = TByteReader(bytes, 4, TByteReader::kBigEndian).U32();
    if (id == 0x7F7F7F7Au || id == 0x7F7F7F79u) return 1;
  }
  at_ = 0;
  Read_AWSQ_Line();
  // Rewinds so that the next read starts at the first line again; Seq_Tokens cuts up the copy in
  // lineBuffer.
  at_ = 0;
  const char* t[3] = {};
  // The equals sign separates too, so "AWSQ Version=1" gives three tokens. The last must be
  // exactly "1"; "10" is refused.
  Seq_Tokens(lineBuffer, t, 3);
  return t[2] && my_stricmp(t[0], "AWSQ") == 0 && my_stricmp(t[1], "Version") == 0 && my_stricmp(t[2], "1") == 0
             ? 2
             : 0;
}

int64_t TRwseq::Line_Number(size_t at) const {
  int64_t line = 1;
  const uint8_t* p = inBuffer.data();
  for (size_t k = 0; k < at && k < inBuffer.size(); ++k)
    if (p[k] == '\n' || (p[k] == '\r' && (k + 1 >= inBuffer.size() || p[k + 1] != '\n'))) ++line;
  return line;
}

void TRwseq::Read_AWSQ_Line(bool keyLine) {
  const uint8_t* p = inBuffer.data();
  const size_t n = inBuffer.size();
  while (at_ < n) {
    // One line, CR LF, LF or CR alone; a line longer than the buffer keeps its start.
    size_t end = at_;
    while (end < n && p[end] != '\n' && p[end] != '\r') ++end;
    size_t len = end - at_;
    if (len > sizeof lineBuffer - 1) len = sizeof lineBuffer - 1;
    const uint8_t* line = p + at_;
    // Kept so that Line_Number can later turn it into a line number.
    lineStart_ = at_;
    at_ = end;
    if (at_ < n && p[at_] == '\r') ++at_;
    if (at_ < n && p[at_] == '\n') ++at_;
    size_t s = 0;
    while (s < len && (line[s] == ' ' || line[s] == '\t' || line[s] == ',')) ++s;
    size_t o = 0;
    for (size_t k = s; k < len; ++k) {
      const uint8_t c = line[k];
      if (c == 0) break;
      lineBuffer[o++] = c == '\t' ? ' ' : char(c);
    }
    lineBuffer[o] = 0;
    const char c = lineBuffer[0];
    // Lines that start with anything else, blank ones included, are skipped and the loop takes the
    // next.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return;
    if (keyLine && (c == '-' || c == '+') && lineBuffer[1] >= '0' && lineBuffer[1] <= '9') return;
  }
  lineBuffer[0] = 0;
}

// The tokens point into `line`, so they last only as long as its contents. Tabs do not separate
// here; Read_AWSQ_Line has already made them blanks.
int Seq_Tokens(char* line, const char** tokens, int most) {
  int n = 0;
  char* p = line;
  for (int k = 0; k < most; ++k) tokens[k] = nullptr;
  while (*p && n < most) {
    while (*p == ' ' || *p == ',' || *p == '=') ++p;
    if (!*p) break;
    tokens[n++] = p;
    while (*p && *p != ' ' && *p != ',' && *p != '=') ++p;
    // Ends the token and steps past the new terminator, but stays put at the real end of the line
    // so that the loop stops.
    if (*p) *p++ = 0;
  }
  return n;
}

int Seq_Atoi(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Held at 2147483648, one above the int maximum, so that INT32_MIN stays reachable and the
    // 64-bit value cannot overflow. "9999999999" gives 2147483647 and "-9999999999" gives
    // -2147483648.
    if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;
  }
  if (negative) v = -v;
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v);
}
