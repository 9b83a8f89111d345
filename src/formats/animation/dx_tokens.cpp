// The two encodings of a DirectX file: text lines built in the core's line
// buffer, and binary tokens packed byte by byte, little-endian, whatever
// the host's order.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/vexabase.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwdirectx.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "io/byte_writer.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/names.h"


// The token and number writers below test this before they write, so once a write has failed their
// later calls add nothing.
bool TRwdirectx::Failed() const { return Write_Failed(*vexa_); }

// The text stays in its slot until the slot is used again, so numbers that go into one line need a
// slot each.
const char* TRwdirectx::Num(int slot, const char* pattern, double value) {
  vexa_->Io().FormatOutFloat(numText_[slot], sizeof numText_[slot], pattern, value);
  return numText_[slot];
}

// Formats through Num, then edits the slot in place: "5" becomes "5.0" and "-3" becomes "-3.0",
// while "0.5" stops the digit scan at its point and stays as it is.
const char* TRwdirectx::Key_Num(int slot, const char* pattern, double value) {
  Num(slot, pattern, value);
  char* text = numText_[slot];
  // Readers that also take ',' for a decimal point read "0,5" in a key as
  // one number 0.5 and lose a value: a whole number gets ".0".
  const char* d = text + (*text == '-');
  if (!*d) return text;
  while (*d >= '0' && *d <= '9') ++d;
  const size_t n = std::strlen(text);
  // Reaching the end means there were only digits. The size test leaves room for two more
  // characters and the terminator, which the three copied bytes include.
  if (!*d && n + 2 < sizeof numText_[slot]) std::memcpy(text + n, ".0", 3);
  return text;
}

int64_t TRwdirectx::Write_Buffer(uint64_t stream, int indent) { return Mesh_Write_Line(*vexa_, stream, indent); }

// Binary output has no line layout, so nothing is written there.
void TRwdirectx::Write_BlankLine(uint64_t stream) {
  if (!textMode_ || Failed()) return;
  vexa_->lastWriteResult = vexa_->Io().MyFileWrite(stream, "\r\n", 2);
}

// Text puts head, name and brace on one line. Binary writes a name token for each and then the
// brace token. A null or empty name gives a block without a name. The caller must end the block
// with Close_Block.
void TRwdirectx::Open_Block(uint64_t stream, int indent, const char* head, const char* name) {
  if (Failed()) return;
  if (textMode_) {
    if (name && name[0])
      Line(stream, indent, "%s %s {", head, name);
    else
      Line(stream, indent, "%s {", head);
    return;
  }
  Write_Token_Name(stream, head);
  if (name && name[0]) Write_Token_Name(stream, name);
  Write_TokenOnly(stream, kOpenBrace);
}

void TRwdirectx::Close_Block(uint64_t stream, int indent) {
  if (textMode_)
    Line(stream, indent, "}");
  else
    Write_TokenOnly(stream, kCloseBrace);
}

namespace {
// The binary form's tokens and numbers, little-endian, written as they come.
TByteWriter Tokens(TVexaBase& v, uint64_t stream) { return TByteWriter(v, stream, TByteWriter::kLittleEndian); }
}  // namespace

int64_t TRwdirectx::Write_TokenOnly(uint64_t stream, uint16_t token) {
  if (Failed()) return -1;
  Tokens(*vexa_, stream).U16(token);
  return vexa_->lastWriteResult;
}

// A token, then a 32-bit count and that many bytes.
int64_t TRwdirectx::Write_Token_Name(uint64_t stream, const char* name) {
  if (!name || !name[0] || Failed()) return 0;
  const uint32_t n = uint32_t(std::strlen(name));
  // The characters follow only a head that went out. "Frame" takes 2 + 4 + 5 = 11 bytes, without a
  // terminator.
  if (Write_List_Head(stream, kName, n) >= 0 && !Failed()) Tokens(*vexa_, stream).Bytes(name, n);
  return vexa_->lastWriteResult;
}

// Unlike a name, a string is closed by a semicolon token. An empty text writes neither.
int64_t TRwdirectx::Write_Token_String(uint64_t stream, const char* text) {
  if (!text || !text[0] || Failed()) return 0;
  const uint32_t n = uint32_t(std::strlen(text));
  if (Write_List_Head(stream, kString, n) >= 0 && !Failed()) Tokens(*vexa_, stream).Bytes(text, n);
  return Write_TokenOnly(stream, kSemicolon);
}

// The count is taken as 64 bits so that a size too large is refused here and not cut on the way
// in.
int64_t TRwdirectx::Write_List_Head(uint64_t stream, uint16_t token, uint64_t count) {
  if (Failed()) return -1;
  // A count past 32 bits cannot be written: the file would lie about it.
  if (count > 0xFFFFFFFFull) {
    ++vexa_->errorCount;
    return -1;
  }
  // The token and the count in one write.
  uint8_t head[6];
  TByteWriter h(head, sizeof head, TByteWriter::kLittleEndian);
  h.U16(token);
  h.U32(uint32_t(count));
  Tokens(*vexa_, stream).Bytes(head, sizeof head);
  return vexa_->lastWriteResult;
}

// Writes bare values. The count must already stand in a list head, so one head with the total can
// be followed by several calls.
int64_t TRwdirectx::Write_DWords(uint64_t stream, const uint32_t* values, uint32_t count) {
  if (Failed()) return -1;
  Tokens(*vexa_, stream).Array(values, count);
  return vexa_->lastWriteResult;
}

int64_t TRwdirectx::Write_Floats(uint64_t stream, const float* values, uint32_t count) {
  if (Failed()) return -1;
  Tokens(*vexa_, stream).Array(values, count);
  return vexa_->lastWriteResult;
}

// The count is in values, not bytes: three integers give a 6-byte head and 12 bytes of data. After
// a failed head the value writer stops by itself.
int64_t TRwdirectx::Write_Token_IntegerList(uint64_t stream, const uint32_t* values, uint32_t count) {
  Write_List_Head(stream, kIntegerList, count);
  return Write_DWords(stream, values, count);
}

int64_t TRwdirectx::Write_Token_FloatList(uint64_t stream, const float* values, uint32_t count) {
  Write_List_Head(stream, kFloatList, count);
  return Write_Floats(stream, values, count);
}

// ---- names ----

namespace {
bool Starts_As_Identifier(const char* name) {
  const unsigned char c = static_cast<unsigned char>(name[0]);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
}  // namespace

// With the prefix "Frame_", "Arm" gives "Frame_Arm". Without a prefix "Arm" stays and "1Arm"
// becomes "_1Arm".
void TRwdirectx::Frame_Name(const char* name, char* out, uint64_t size) const {
  if (vexa_->set.anim.xFramePrefixUse)
    my_sprintf(out, size, "%s%s", vexa_->directxFramePrefix, name);
  else
    my_sprintf(out, size, Starts_As_Identifier(name) ? "%s" : "_%s", name);
}

// Cleans a copy, so the typed text is untouched. Null or empty input gives an empty name, not a
// lone underscore.
void TRwdirectx::AnimSet_Name(const char* typed, char* out, uint64_t size) const {
  char clean[80];
  my_strncpy(clean, sizeof clean, typed ? typed : "", 79);
  clean[79] = 0;
  Check_For_Illegal_Characters(clean);
  my_sprintf(out, size, !clean[0] || Starts_As_Identifier(clean) ? "%s" : "_%s", clean);
}

void TRwdirectx::Material_Name(const char* name, char* out, uint64_t size) const {
  if (vexa_->set.anim.xMaterialPrefixUse)
    my_sprintf(out, size, "%s%s", vexa_->directxMaterialPrefix, name);
  else
    my_sprintf(out, size, Starts_As_Identifier(name) ? "%s" : "_%s", name);
}

// Only a leading digit gets the underscore: "12" becomes "_12".
void TRwdirectx::Mesh_Name(const char* name, char* out, uint64_t size) {
  my_sprintf(out, size, name[0] >= '0' && name[0] <= '9' ? "_%s" : "%s", name);
}
