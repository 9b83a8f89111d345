// The scopes of file work. A reader holds its input file in a TReadScope; a
// writer holds its output file and everything it switches for the write in a
// TExportScope. Both put everything back on every way out, so no reader or
// writer repeats a clean-up step before each return.
#pragma once

#include <cstdint>
#include <cstring>

class TVexaBase;
struct tag_INMEM_BUFFER;
struct tag_READ_DOOR;
struct tag_DXF_DATA;
using ContentTest = int (*)(TVexaBase& core, uint64_t handle);

// One input file for the length of a read: opened, measured and, on Load,
// held whole in the reader's buffer; closed and freed however the read ends.
//
//   TReadScope file(v, path, &inBuf_);
//   if (!file.Enter(kKindSome)) return;      // no file, not the kind's, or not held
//   Parse(file.Handle());                    // closed and freed however it ends
class TReadScope {
 public:
  // Opens path for reading. Without a buffer every read goes to the handle.
  TReadScope(TVexaBase& core, const char* path, tag_INMEM_BUFFER* buffer = nullptr);
  ~TReadScope();
  TReadScope(const TReadScope&) = delete;
  TReadScope& operator=(const TReadScope&) = delete;

  explicit operator bool() const { return handle_ != 0; }
  uint64_t Handle() const { return handle_; }
  tag_INMEM_BUFFER* Buffer() const { return buffer_; }
  // Bytes on disk when the file was opened.
  int64_t Size() const { return size_; }

  // The front door of a read, kept by the read dispatch: the file is taken
  // as the input, the kind's content test (where its row asks for one)
  // leaves another format silently, the read begins with the row's message
  // and the bytes are held the way the row says. False: the read does not
  // go on; a refusal has already said why and counted.
  bool Enter(int kind);
  // The same for a file the row of no kind describes: a picture, or a
  // further file of a read that has begun.
  bool Enter(const tag_READ_DOOR& door, ContentTest test = nullptr);
  // The whole file after a whole-file hold: the buffer's bytes, or a copy
  // when the buffer could not hold them.
  const uint8_t* Bytes() const { return bytes_; }
  int64_t Byte_Count() const { return byteCount_; }

  // A format reader's own input: false when the file could not be opened;
  // otherwise the core's inputFileSize holds its size (progress and the
  // readers' bounds go by it).
  bool Open_As_Input();
  // The start of the read proper, once the file is taken for its format:
  // no error counted and no cancel pending yet, and the status line names
  // the read (nothing shown for a null message).
  void Begin_Read(const char* message);

  // Reads the whole file into the buffer. False when it could not be held:
  // reads then fall back to the handle.
  bool Load();
  // Reads the file through a window of kWindowBytes that refills as the
  // reader moves on: for readers that go through the file primitives only,
  // so that a large text is never held whole beside the model it becomes.
  // False when the window could not be had: reads then use the handle.
  bool Load_Window();
  // A quarter of a megabyte: held in the caches while its lines are read,
  // and its pages are made once for every file read.
  static constexpr int64_t kWindowBytes = int64_t(256) << 10;
  // The whole file for a parse over its bytes: in the buffer, or else a
  // copy. False when neither could be had: counted and said, naming what.
  bool Load_Whole(const char* what);
  // Closes the file and frees the buffer now, before a large build, say.
  void Close();

 private:
  TVexaBase& core_;
  tag_INMEM_BUFFER* buffer_;
  uint64_t handle_ = 0;
  int64_t size_ = 0;
  uint8_t* copy_ = nullptr;  // the whole-file copy; lives as long as the scope
  const uint8_t* bytes_ = nullptr;
  int64_t byteCount_ = 0;
};

// How a refusal counts.
enum TRefuseCount : uint8_t {
  kRefuseCounted,     // the read fails by it: the error count goes up
  kRefuseNotCounted,  // only told: the read fails for want of anything read, or goes on
};

// The one way a reader turns a file down: why, in a box with the reader's
// title, and counted. The forms differ only in what heads the reason, the
// box's style and whether the refusal counts.
//
// The input path heads the reason; a warning.
void Refuse_Read(TVexaBase& core, const char* why, const char* title);
// A path of the reader's own heads it (a reader called for a file that is
// not the input, or before it is taken as the input); a null path: the
// reason stands alone.
void Refuse_Read(TVexaBase& core, const char* path, const char* why, const char* title);
// And in a box of its own style (MB_*), counted or only told.
void Refuse_Read(TVexaBase& core, const char* path, const char* why, const char* title, int style,
                 TRefuseCount count = kRefuseCounted);
// A fault at a line of a text: "Line: N" heads the reason.
void Refuse_Read_At_Line(TVexaBase& core, int line, const char* why, const char* title, int style);
// A reader that tells only the first fault of a read: each one counts, the
// reason alone in a warning while `told` is false, which it then sets.
void Refuse_Read_Once(TVexaBase& core, bool& told, const char* why, const char* title);

// One write: the export options, number patterns and output-buffer state a
// writer switches for it, the release steps of what it sets up, and its
// output file. When the scope ends, however the write ends, the file is
// flushed and closed first; then every kept value comes back and every
// release step runs, the last first.
//
//   TExportScope out(v);
//   out.Release(v.Model(), &TModelPart::Free_shrinkDXF);  // the merged object goes at the end
//   if (oneObject) out.Set(v.saveLines, 0);    // off for this write only
//   if (!out.Open(path)) return;               // the open said why
//   Write_Body(out.Handle());
//   out.Close();                               // only where what follows needs it closed
class TExportScope {
 public:
  // kBuffered streams through the shared output buffer; kDirect writes
  // straight to the file and leaves the buffer to whoever holds it.
  enum Output { kBuffered, kDirect };

  explicit TExportScope(TVexaBase& core) : core_(core) {}
  ~TExportScope();
  TExportScope(const TExportScope&) = delete;
  TExportScope& operator=(const TExportScope&) = delete;

  // Opens path for writing (the open reports its own failure). False when
  // it could not be opened, or when this scope already holds a file.
  bool Open(const char* path, Output output = kBuffered);
  // Flushes and closes the file now; nothing when none is open.
  void Close();
  uint64_t Handle() const { return handle_; }
  // Takes the steps the kind row of the writer names (kWriteCrLf ...) as
  // the writing of the chunks from `first` begins; what they switch comes
  // back, and the lists they free go again, when the scope ends.
  void Prepare(int kind, tag_DXF_DATA* first);
  // For a writer that may make its layers one object (the model's shrink
  // copy): the copy goes, and the switches writing one object turns off
  // (the layer tree, the avatar, lines and point clouds) come back, when
  // the scope ends.
  void Keep_One_Object_Switches();

  // The value comes back as it is now when the scope ends.
  template <class T>
  void Keep(T& value) {
    static_assert(__is_trivially_copyable(T), "kept values are restored byte for byte");
    struct TKept {
      T* at;
      unsigned char bytes[sizeof(T)];
      void operator()() { std::memcpy(static_cast<void*>(at), bytes, sizeof(T)); }
    } kept{&value, {}};
    std::memcpy(kept.bytes, &value, sizeof(T));
    Push(kept);
  }
  // Switches a value for this write only.
  template <class T, class U>
  void Set(T& value, const U& to) {
    Keep(value);
    value = to;
  }
  // A release step of the owner, run when the scope ends.
  template <class O, class R>
  void Release(O& owner, R (O::*step)()) {
    Push([&owner, step] { (owner.*step)(); });
  }
  template <class R>
  void Release(R (TVexaBase::*step)()) {
    Release(core_, step);
  }
  // Any other release step: a call that takes nothing.
  template <class F>
    requires requires(F& f) { f(); }
  void Release(F step) {
    Push(static_cast<F&&>(step));
  }

 private:
  TVexaBase& core_;
  uint64_t handle_ = 0;
  bool direct_ = false;
  int keptBufferActive_ = 0;

  // A kept value or release step; the scope holds them as a list, the
  // newest first, which is the order they run in.
  struct TStep {
    explicit TStep(TStep* after) : next(after) {}
    virtual ~TStep() = default;
    virtual void Run() = 0;
    TStep* next;
  };
  template <class F>
  struct TCall final : TStep {
    TCall(TStep* after, F&& f) : TStep(after), call(static_cast<F&&>(f)) {}
    void Run() override { call(); }
    F call;
  };
  template <class F>
  void Push(F step) {
    steps_ = new TCall<F>(steps_, static_cast<F&&>(step));
  }
  TStep* steps_ = nullptr;
};
