// ISO 8211 files: each record a 24-byte leader, a directory of tag, length
// and position entries, and the field area. The descriptive record (DDR)
// names every field's subfields and formats; data records are split into
// subfield values by it.
#include "formats/terrain/rwddf.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "app/vexabase.h"
#include "io/filescope.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "model/keep_values.h"

// Turns an ISO 8211 file into a list of records whose fields hold named subfield values.
// Read_ISO8211_File checks the entire file with Walks_As_ISO8211 first, then loops over leader,
// directory and data, all advancing one Walk cursor. Each step relies on leader_, the last leader
// that parsed, so the order is fixed. The 'L' record must come before data records, because
// Decode_DDF_Data finds labels and widths through ddr_. During an elevation pass, CVLS rows go to
// ElevationsToArray instead of the list.
TRwddf* rwddf = nullptr;

namespace {
constexpr uint8_t kUnitTerminator = 0x1F;
constexpr uint8_t kFieldTerminator = 0x1E;

bool Is_Digit(uint8_t c) { return c >= '0' && c <= '9'; }

// A decimal field: leading blanks skipped, then digits; blanks alone give 0.
int64_t Decimal(const uint8_t* p, int n) {
  int i = 0;
  while (i < n && p[i] == ' ') ++i;
  // Stops at the first non-digit, so "  42 " gives 42. Callers pass at most 9 digits, so a result
  // never exceeds 999,999,999 and fits the int32_t fields it is stored in.
  int64_t value = 0;
  for (; i < n && Is_Digit(p[i]); ++i) value = value * 10 + (p[i] - '0');
  return value;
}
// A one-digit size: 1 to 9.
int Size_Digit(uint8_t c) { return Is_Digit(c) ? c - '0' : 0; }
}  // namespace

// The bytes of the file being walked.
struct TRwddf::Walk {
  const uint8_t* base;
  int64_t size;
  int64_t position = 0;
  int64_t Left() const { return size - position; }
  // Hands out the next `n` bytes and advances; on a short buffer it returns null and leaves the
  // position alone. The pointer aims into the caller's buffer, so it lives only as long as that
  // does.
  const uint8_t* Take(int64_t n) {
    if (n < 0 || Left() < n) return nullptr;
    position += n;
    return base + position - n;
  }
  // One field of `n` bytes ending in the field terminator. Later records of
  // an 'R' run in real transfers are not always padded to the directory's
  // lengths: when `loose` and the terminator is not where the length puts
  // it, the field runs to the next terminator. The length taken goes to `got`.
  const uint8_t* Field(int64_t n, bool loose, int64_t* got) {
    // Only the last byte is tested, so a 0x1E inside binary data does not cut a field whose length
    // is right.
    if (n > 0 && Left() >= n && base[position + n - 1] == kFieldTerminator) {
      *got = n;
      return Take(n);
    }
    if (!loose || Left() <= 0) return nullptr;
    const void* end = std::memchr(base + position, kFieldTerminator, size_t(Left()));
    if (!end) return nullptr;
    *got = static_cast<const uint8_t*>(end) - (base + position) + 1;
    return Take(*got);
  }
};

TRwddf::~TRwddf() { Free_All_DDF_Records(); }

// Data fields point at their DDR field through `description`, so the DDR and the data records must
// go together. Pointers obtained from Records() or Ddr() end here too.
void TRwddf::Free_All_DDF_Records() {
  records_.clear();
  fieldsHeld_ = 0;
  ddr_ = nullptr;
}

bool TRwddf::Read_DDF_Leader(Walk& in) {
  const uint8_t* p = in.Take(24);
  if (!p) return false;
  for (int i = 0; i < 5; ++i)
    if (!Is_Digit(p[i])) return false;
  // Parsed into a local and copied to leader_ only after every check passes, so a refused leader
  // leaves the previous one in place.
  tag_DDF_LEADER l;
  l.recordLength = int32_t(Decimal(p, 5));
  l.interchangeLevel = char(p[5]);
  l.leaderId = char(p[6]);
  l.inlineCodeExtension = char(p[7]);
  l.version = char(p[8]);
  l.application = char(p[9]);
  l.fieldControlLength = int32_t(Decimal(p + 10, 2));
  l.baseAddress = int32_t(Decimal(p + 12, 5));
  l.sizeFieldLength = Size_Digit(p[20]);
  l.sizeFieldPosition = Size_Digit(p[21]);
  // The entry map is p[20] to p[23]; p[22] is the reserved byte and is skipped. A size that is not
  // a digit becomes 0 and is refused below.
  l.sizeFieldTag = Size_Digit(p[23]);
  if (l.recordLength < 26 || l.baseAddress < 1 || l.sizeFieldLength < 1 || l.sizeFieldPosition < 1 ||
      l.sizeFieldTag < 1)
    return false;
  // Only the descriptive leader has these bytes checked; data leaders pass with whatever they hold
  // there.
  if (l.leaderId == 'L') {
    const char level = l.interchangeLevel;
    if (level != '1' && level != '2' && level != '3') return false;
    // strchr also matches the terminating zero of its string, so a zero byte needs the second test
    // to be refused.
    if (!std::strchr(" EhH", l.inlineCodeExtension) || !l.inlineCodeExtension) return false;
    if (l.version != ' ' && l.version != '1') return false;
    const int fcl = l.fieldControlLength;
    const bool fits = level == '1' ? fcl == 0 || fcl == 3 : fcl == 6 || fcl == 9;
    if (!fits) return false;
  }
  l.entrySize = l.sizeFieldLength + l.sizeFieldPosition + l.sizeFieldTag;
  // 25 is the 24-byte leader plus the directory's terminator. With sizes 3, 4 and 4 an entry takes
  // 11 bytes, so a base address of 58 gives 33 / 11 = 3 entries; 60 leaves a remainder and is
  // refused.
  l.entryCount = (l.baseAddress - 25) / l.entrySize;
  // The leader, the directory and its terminator fill the record up to its field area.
  if (l.entryCount < 1 || l.entryCount * l.entrySize != l.baseAddress - 25) return false;
  leader_ = l;
  return true;
}

tag_DDF_RECORD* TRwddf::Allocate_DDF_Record() {
  // The limit counts directory entries, not records, and the total drops only in
  // Free_All_DDF_Records. Null here ends the file's read as an error.
  if (fieldsHeld_ + leader_.entryCount > kMaxFieldsHeld) return nullptr;
  fieldsHeld_ += leader_.entryCount;
  auto record = std::make_unique<tag_DDF_RECORD>();
  record->leaderId = leader_.leaderId;
  record->entryCount = leader_.entryCount;
  record->entries.resize(size_t(leader_.entryCount));
  records_.push_back(std::move(record));
  return records_.back().get();
}

// Fills a freshly allocated record; an entry that already has a tag is refused. With a 4-byte tag,
// 3-digit length and 4-digit position, "CVLS1200000" is tag CVLS, length 120, position 0.
bool TRwddf::Read_DDF_Directory(Walk& in, tag_DDF_RECORD* record) {
  const tag_DDF_LEADER& l = leader_;
  if (!record || record->entries.empty() || l.sizeFieldLength < 1 || l.sizeFieldTag < 1) return false;
  for (tag_DDF_DATA& e : record->entries) {
    const uint8_t* p = in.Take(l.entrySize);
    if (!p || !e.tag.empty()) return false;
    const int64_t length = Decimal(p + l.sizeFieldTag, l.sizeFieldLength);
    if (length > INT32_MAX) return false;
    e.fieldLength = int32_t(length);
    e.fieldPosition = uint32_t(Decimal(p + l.sizeFieldTag + l.sizeFieldLength, l.sizeFieldPosition));
    e.tag.assign(reinterpret_cast<const char*>(p), size_t(l.sizeFieldTag));
  }
  const uint8_t* end = in.Take(1);
  return end && *end == kFieldTerminator;
}

// Reads fields back to back in directory order; fieldPosition is stored but not used for seeking.
// An 'R' record repeats its layout without new leaders until the buffer ends, so nothing else can
// follow a run.
bool TRwddf::Read_DDF_Data(Walk& in, tag_DDF_RECORD* record) {
  for (;;) {
    const int64_t start = in.position;
    for (tag_DDF_DATA& e : record->entries) {
      if (e.fieldLength == 0) continue;
      int64_t got = 0;
      // The first record of a run must match its directory lengths exactly; rRunDecoded_ loosens
      // this from the second one on. `got - 1` leaves the terminator out of the decoded data.
      const uint8_t* p = in.Field(e.fieldLength, rRunDecoded_, &got);
      if (!p || !Decode_DDF_Data(&e, p, got - 1)) return false;
    }
    // The list holds unique_ptrs, so this pointer stays good as the list grows.
    if (record->leaderId == 'L') ddr_ = record;
    if (record->leaderId != 'R' || in.Left() <= 0) return true;
    // A run record of empty fields would repeat for ever.
    if (in.position == start) return false;
    rRunDecoded_ = true;
    // The rows of the elevation pass go to the grid; the record serves again.
    // Any other record of the run keeps its own values in the list.
    if (elevationPass == kPassRunning) {
      for (tag_DDF_DATA& e : record->entries) {
        // hasValues must be cleared along with the values, since Decode_DDF_Data refuses a field
        // that already has them.
        e.values.clear();
        e.hasValues = false;
      }
    } else {
      record = Allocate_Run_Record(*record);
      if (!record) return false;
    }
  }
}

tag_DDF_RECORD* TRwddf::Allocate_Run_Record(const tag_DDF_RECORD& layout) {
  if (fieldsHeld_ + int64_t(layout.entries.size()) > kMaxFieldsHeld) return nullptr;
  fieldsHeld_ += int64_t(layout.entries.size());
  auto record = std::make_unique<tag_DDF_RECORD>();
  record->leaderId = layout.leaderId;
  record->entryCount = layout.entryCount;
  record->entries.resize(layout.entries.size());
  for (size_t i = 0; i < layout.entries.size(); ++i) {
    // Lengths are copied too, as Field still tries the directory's length before it searches for a
    // terminator.
    record->entries[i].fieldPosition = layout.entries[i].fieldPosition;
    record->entries[i].fieldLength = layout.entries[i].fieldLength;
    record->entries[i].tag = layout.entries[i].tag;
  }
  records_.push_back(std::move(record));
  return records_.back().get();
}

bool TRwddf::Decode_DDR_Field(tag_DDF_DATA* f, const uint8_t* data, int64_t length) {
  auto at = [&](int64_t i) { return i < length ? data[i] : uint8_t(0); };
  // The text from `from` up to the next separator or the end; `from` moves past it.
  auto take_until = [&](int64_t& from, uint8_t separator) {
    // The clamp makes an absent part read as empty: callers step one past the separator, which may
    // be one past the end, and the field control length may exceed a short field.
    int64_t i = std::min(from, length);
    const int64_t start = i;
    while (i < length && data[i] != separator) ++i;
    from = i;
    return std::string(reinterpret_cast<const char*>(data + start), size_t(i - start));
  };
  if (at(0) >= '0' && at(0) <= '3') f->structureCode = at(0) - '0';
  if (at(1) >= '0' && at(1) <= '6') f->typeCode = at(1) - '0';
  int64_t i = leader_.fieldControlLength;
  const std::string name = take_until(i, kUnitTerminator);
  if (!name.empty()) {
    if (!f->name.empty()) return false;
    f->name = name;
  }
  ++i;
  if (at(i) == '*') ++i;
  const std::string labels = take_until(i, kUnitTerminator);
  if (!labels.empty()) {
    if (!f->labels.empty() || !f->formats.empty() || !f->widths.empty()) return false;
    size_t start = 0;
    for (;;) {
      const size_t bang = labels.find('!', start);
      f->labels.push_back(labels.substr(start, bang == std::string::npos ? std::string::npos : bang - start));
      if (bang == std::string::npos) break;
      start = bang + 1;
    }
    // "ROW!COL" gives two labels. Their formats and widths start at 0, so a label the controls do
    // not reach is read as 'A', up to a unit terminator.
    f->subfieldCount = int32_t(f->labels.size());
    f->formats.assign(f->labels.size(), 0);
    f->widths.assign(f->labels.size(), 0);
  }
  ++i;
  std::string controls = take_until(i, kUnitTerminator);
  if (controls.empty()) return true;
  const size_t close = controls.rfind(')');
  // Drops the outer closing parenthesis; the scan then starts after the first opening one. For
  // "(A(4),2I(6))" the items are "A(4)" and "2I(6)", so three labels get formats 0, 1, 1 and
  // widths 4, 6, 6.
  if (close != std::string::npos) controls.resize(close);
  const size_t open = controls.find('(');
  size_t p = open == std::string::npos ? 0 : open + 1;
  int next = 0;
  while (p <= controls.size()) {
    const size_t comma = std::min(controls.find(',', p), controls.size());
    const std::string item = controls.substr(p, comma - p);
    size_t k = 0;
    if (k < item.size() && item[k] == '(') {
      f->repeating = 1;
      ++k;
    }
    int repeat = 0;
    bool counted = false;
    for (; k < item.size() && Is_Digit(uint8_t(item[k])); ++k) {
      // Capped at each digit so a long number cannot overflow; width is capped the same way below.
      repeat = std::min(repeat * 10 + (item[k] - '0'), 1 << 20);
      counted = true;
    }
    // Only a missing count means 1; a written 0 covers no label.
    if (!counted) repeat = 1;
    int format = 6;
    if (k < item.size()) {
      static const char kLetters[] = "AIRSCB";
      const char* hit = std::strchr(kLetters, std::toupper(uint8_t(item[k])));
      format = hit && *hit ? int(hit - kLetters) : 6;
      ++k;
    }
    int width = 0;
    if (k < item.size() && item[k] == '(')
      for (++k; k < item.size() && Is_Digit(uint8_t(item[k])); ++k) width = std::min(width * 10 + (item[k] - '0'), 1 << 24);
    // Items beyond the last label are dropped, so `next` never indexes past the arrays sized by
    // the labels.
    for (int r = 0; r < repeat && next < f->subfieldCount; ++r, ++next) {
      f->formats[size_t(next)] = format;
      f->widths[size_t(next)] = width;
    }
    // After the last item `comma` equals the size, so this steps past it and ends the loop.
    p = comma + 1;
  }
  return true;
}

bool TRwddf::Decode_DDF_Data(tag_DDF_DATA* f, const uint8_t* data, int64_t length) {
  if (leader_.leaderId == 'L') return Decode_DDR_Field(f, data, length);
  // Without a DDR, or without a DDR field of this tag, the bytes are accepted but no values are
  // stored.
  if (!ddr_) return true;
  const tag_DDF_DATA* d = nullptr;
  for (const tag_DDF_DATA& e : ddr_->entries)
    if (e.tag == f->tag) {
      d = &e;
      break;
    }
  if (!d) return true;
  f->description = d;
  if (f->hasValues) return false;
  f->hasValues = true;
  const int count = d->labels.empty() ? 1 : d->subfieldCount;
  f->values.assign(size_t(count), std::string());
  auto text = [](const uint8_t* p, int64_t n) {
    // Text ends at the first zero byte, even when the subfield is wider.
    const void* nul = std::memchr(p, 0, size_t(n));
    return std::string(reinterpret_cast<const char*>(p), nul ? size_t(static_cast<const uint8_t*>(nul) - p) : size_t(n));
  };
  if (d->labels.empty()) {
    f->values[0] = text(data, length);
    return true;
  }
  int64_t cursor = 0;
  for (int i = 0; i < count; ++i) {
    if ((elevationPass == kPassArmed || elevationPass == kPassRunning) && rowCursor_ >= 0 && f->tag == "CVLS" &&
        d->labels[size_t(i)] == "ELEVATION") {
      // Moving to kPassRunning also makes Read_DDF_Data reuse one record for the rest of the run.
      // The whole field is handed over from its first byte, and later subfields get no values.
      elevationPass = kPassRunning;
      ElevationsToArray(data, length);
      return true;
    }
    const int64_t start = std::min(cursor, length);
    const int width = d->widths[size_t(i)];
    std::string value;
    if (width > 0) {
      // A fixed-width subfield ends at its field's end, never past it.
      const bool bits = d->formats[size_t(i)] == 5;
      // 'B' widths count bits: 16 takes 2 bytes and stores "..", which keeps the size but not the
      // content.
      const int64_t n = std::min<int64_t>(bits ? width / 8 : width, length - start);
      value = bits ? std::string(size_t(n), '.') : text(data + start, n);
      cursor = start + n;
    } else {
      int64_t end = start;
      while (end < length && data[end] != kUnitTerminator) ++end;
      value = text(data + start, end - start);
      // Steps over the unit terminator. At the end of the field this lands one past it; the clamp
      // on `start` then makes the remaining subfields empty.
      cursor = end + 1;
    }
    f->values[size_t(i)] = value;
  }
  return true;
}

bool TRwddf::Leads_As_ISO8211(uint64_t handle) {
  TVexaBase& v = *vexa_;
  bool leads = false;
  {
    TKeepValues kept;
    // A leader that parses overwrites leader_, and a mere probe must not leave that behind.
    kept.Keep(leader_);
    uint8_t head[24];
    v.Io().MyFileRewind(handle, nullptr);
    leads = v.Io().MyFileRead(handle, head, 24, nullptr) == 24;
    if (leads) {
      Walk in{head, 24};
      leads = Read_DDF_Leader(in);
    }
  }
  // The probe consumed 24 bytes; Is_It_ISO8211 reads on from this handle and needs the first
  // record whole.
  v.Io().MyFileRewind(handle, nullptr);
  return leads;
}

int TRwddf::Is_It_ISO8211(uint64_t handle) {
  TVexaBase& v = *vexa_;
  // Most files fail on their first leader: only one that starts like a
  // record is read whole, so a large file of another kind costs 24 bytes.
  if (!Leads_As_ISO8211(handle)) return 0;
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  for (;;) {
    const int64_t got = v.Io().MyFileRead(handle, block, sizeof block, nullptr);
    if (got <= 0) break;
    bytes.insert(bytes.end(), block, block + got);
  }
  v.Io().MyFileRewind(handle, nullptr);
  fileSize_ = int64_t(bytes.size());
  return Walks_As_ISO8211(bytes.data(), fileSize_);
}

// Follows the same path as the record readers, including loose lengths after the first record of a
// run, but allocates and decodes nothing. Returns 1 only if records fill the data to its last
// byte, and puts leader_ back either way.
int TRwddf::Walks_As_ISO8211(const uint8_t* data, int64_t size) {
  if (size < 24) return 0;
  const tag_DDF_LEADER kept = leader_;
  Walk in{data, size};
  int answer = 1;
  while (in.position < in.size) {
    if (!Read_DDF_Leader(in)) {
      answer = 0;
      break;
    }
    std::vector<int64_t> lengths;
    for (int e = 0; e < leader_.entryCount && answer; ++e) {
      const uint8_t* p = in.Take(leader_.entrySize);
      if (!p) answer = 0;
      else lengths.push_back(Decimal(p + leader_.sizeFieldTag, leader_.sizeFieldLength));
    }
    const uint8_t* t = answer ? in.Take(1) : nullptr;
    if (!t || *t != kFieldTerminator) answer = 0;
    bool more = answer != 0, later = false;
    while (more) {
      const int64_t start = in.position;
      for (int64_t n : lengths) {
        int64_t got = 0;
        if (n != 0 && !in.Field(n, later, &got)) {
          answer = 0;
          break;
        }
      }
      // A run record of empty fields takes no byte: the run would never end.
      if (answer && in.position == start) answer = 0;
      // Only an 'R' record goes round again with the same lengths; otherwise the outer loop
      // expects a new leader.
      more = answer && leader_.leaderId == 'R' && in.position < in.size;
      later = true;
    }
    if (!answer) break;
  }
  leader_ = kept;
  return answer;
}

void TRwddf::Read_ISO8211_File(const char* path) {
  TVexaBase& v = *vexa_;
  // One module of a transfer whose read has begun.
  constexpr tag_READ_DOOR kModuleDoor{nullptr, kHoldHandle, false, nullptr, true};
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kModuleDoor)) return;
  fileSize_ = file.Size();
  if (fileSize_ < 24 || !Leads_As_ISO8211(file.Handle())) return;
  // One whole read serves both the walk and the records.
  if (!file.Load()) {
    ++v.errorCount;
    return;
  }
  if (!Walks_As_ISO8211(inBuf_.base, inBuf_.size)) return;
  // Reached only once the walk has passed, so a file refused earlier leaves the previous records
  // in the list.
  Free_All_DDF_Records();
  rRunDecoded_ = false;
  Walk in{inBuf_.base, inBuf_.size};
  while (in.position < in.size) {
    // A failure stops the file and counts one error; records already in the list stay there,
    // including the one being filled.
    tag_DDF_RECORD* record = Read_DDF_Leader(in) ? Allocate_DDF_Record() : nullptr;
    if (!record || !Read_DDF_Directory(in, record) || !Read_DDF_Data(in, record)) {
      ++v.errorCount;
      break;
    }
  }
}
