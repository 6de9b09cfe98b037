// Text streams: every byte the tool reads or writes passes through one of these. Reading
// drops CR and stops at the first Ctrl-Z; writing stores each LF as CR LF. The byte-level
// calls are inline because the record scanner and the item writers call them per byte.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/utf8.h"
#include "textio/messages.h"
#include "os/platform.h"

namespace tavrenso {

inline constexpr int kEndOfData = -1;

// Called when a read or a write fails; it ends the run and does not return. Until one is
// set, a failed read counts as the end of the data and a failed write is dropped.
using StreamFailure = void (*)(void* context);

class TextReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 64 * 1024;
  // Zeroed bytes behind every block, so that fixed-size copies of a field near the end of
  // a block may read past it without leaving the buffer.
  static constexpr std::size_t kReadSlack = 64;

  // Takes over a file opened by openForReading.
  void open(FileHandle file, const char* name, std::size_t blockSize = kDefaultBlockSize);
  // Reads from memory instead of a file, as if its bytes came from one (tests, fuzzing, a
  // chunk of a parallel run). failsAtEnd: the data ends in a failed read, as a disk error would.
  void openMemory(const unsigned char* data, std::size_t size, std::size_t blockSize, bool failsAtEnd = false);
  void close();
  bool isOpen() const { return file_ != kNoFile || memory_ != nullptr; }
  const char* name() const { return name_; }
  FileHandle handle() const { return file_; }
  void setFailure(StreamFailure failure, void* context) {
    failure_ = failure;
    failureContext_ = context;
  }

  int readByte() {
    if (next_ == end_ && !refill()) return kEndOfData;
    return *next_++;
  }
  // Copies up to capacity - 1 bytes, through the first LF, and a NUL after them.
  // Returns the count copied; 0 means no line is left.
  std::size_t readLine(unsigned char* buffer, std::size_t capacity);
  // Drops the bytes up to and through the next LF, however long that line is. False when the
  // data ended first (at the end of the file, a Ctrl-Z or a failed read) and no LF was met.
  bool skipLine();

  // Bulk access for the scanner: the translated bytes not yet delivered. The buffer is the
  // reader's own, so a caller may change bytes it has already taken (the item writers
  // terminate a field in place, over the delimiter that ended it).
  unsigned char* next() const { return next_; }
  unsigned char* end() const { return end_; }
  void skipTo(unsigned char* position) { next_ = position; }
  // Leaves the CR bytes in the blocks, for a caller that drops them itself while it looks
  // at every byte anyway (the record scanner: cheaper than moving each line's bytes).
  // readByte and readLine then deliver CRs too.
  void keepCarriageReturns() { keepCarriageReturns_ = true; }
  // Delivers the file's bytes as they stand: no CR dropped and no end at a Ctrl-Z. For data
  // that is no text (fixed-length records, whose items may hold any byte).
  void keepEveryByte() {
    keepCarriageReturns_ = true;
    keepCtrlZ_ = true;
  }
  // True once a read has failed: the reader then delivers no more data.
  bool failed() const { return failed_; }
  // Reads the data as UTF-8 and delivers it as code page 932, so that every later step sees
  // the bytes it would see had the input been Shift-JIS. A byte order mark that is the data's
  // very first character is dropped. The first character without a code of the code page, or
  // the first invalid sequence, ends the data where it stands, as a failed read would, and
  // decodingStop() then says what it was. Call after open, before the first read.
  // replacement: one character of code page 932 (one or two bytes), delivered in place of each
  // character without a code, which then goes on the block's list (replacements()) and ends
  // nothing; an invalid sequence still ends the data. Empty: no replacement.
  // atDataStart false: the data is a piece of a longer one, cut after a line feed, whose first
  // character is no byte order mark to drop.
  void decodeUtf8(std::string_view replacement = {}, bool atDataStart = true);
  bool decodesUtf8() const { return decoder_ != nullptr; }
  // decodeUtf8's replacement (after deliverUndecoded too).
  std::string_view replacement() const {
    return {reinterpret_cast<const char*>(replacement_.data()), replacementSize_};
  }
  // Ends the decoding where the bytes delivered stand, for a caller that decodes the rest
  // itself in pieces (a parallel run's workers): from next() on the reader delivers the data's
  // raw bytes, a Ctrl-Z still ending them. Only where next() stands after a line feed, or before
  // anything was read, where no sequence is cut; not after a decoding stop or a failed read.
  // False when it cannot: nothing changes. atDataStart: whether the rest begins the data.
  bool deliverUndecoded(bool& atDataStart);
  // Decodes again after deliverUndecoded, from raw[0..length) on: those bytes (which the caller
  // took from this reader, and keeps), then the ones not yet delivered, then the rest of the
  // data, as if the decoding had never stopped.
  void resumeDecoding(const unsigned char* raw, std::size_t length, std::string_view replacement, bool atDataStart);
  // A character delivered as the replacement: where it stands in the data delivered since the
  // open, counted with the carriage returns kept (keepCarriageReturns), and what it was.
  struct Replacement {
    std::uint64_t offset;
    char32_t codePoint;
  };
  // Those of the current block, in order; the next block's replace them.
  const std::vector<Replacement>& replacements() const { return replacements_; }
  // Where p, a byte of the current block, stands in the data delivered (with decodeUtf8).
  std::uint64_t offsetOf(const unsigned char* p) const {
    return blockOffset_ + static_cast<std::uint64_t>(p - buffer_.get());
  }
  // The character that ended the data, once it has; nullptr while none has (and always
  // without decodeUtf8).
  const Utf8Step* decodingStop() const { return decodingStopped_ ? &decodingStop_ : nullptr; }
  // Takes up the data again behind the character that ended it, as if it had not been there:
  // for a program that lists every such character rather than stopping at the first.
  void continueBehindStop() {
    decodingStopped_ = false;
    ended_ = false;
  }
  // The decoder, with what it has counted; nullptr without decodeUtf8.
  const Utf8Decoder* decoder() const { return decoder_.get(); }
  // Ends this reader's data with the stop that ended another's: a chunk of a parallel run
  // that stops where the input's decoding stopped.
  void endWithDecodingStop(const Utf8Step& stop) {
    decodingStop_ = stop;
    decodingStopped_ = true;
  }
  // True once the data has ended at a Ctrl-Z byte rather than at the end of the file.
  bool endedAtCtrlZ() const { return endedAtCtrlZ_ && !decodingStopped_; }
  // What stands after that Ctrl-Z to the end of the file, read raw: for a program that
  // reports what a conversion never reads. Call once the data has ended at a Ctrl-Z.
  struct Remainder {
    std::uint64_t bytes = 0;
    std::uint64_t lineFeeds = 0;
    bool endsInLineFeed = false;
  };
  Remainder readRemainder();
  // False when the current block is known to hold no NUL byte.
  bool blockMayHoldNul() const { return blockHasNul_; }
  // Makes next() != end() unless the data has ended; false at the end of the data.
  bool refill();
  // Reads up to size bytes straight into the caller's buffer, translated as blocks are (the
  // parallel run's reader, which has buffers of its own: one copy fewer); what the current
  // block still holds comes first. 0 at the end of the data, as after a failed read.
  std::size_t readInto(unsigned char* buffer, std::size_t size);

 private:
  bool readBlock();
  bool readDecodedBlock();
  void stopDecoding(const Utf8Step& step);
  void startData();
  std::ptrdiff_t readRaw(unsigned char* to, std::size_t size);
  unsigned char* endAtCtrlZ(unsigned char* begin, unsigned char* end);
  unsigned char* translate(unsigned char* begin, unsigned char* end);

  FileHandle file_ = kNoFile;
  const char* name_ = "";
  const unsigned char* memory_ = nullptr;  // memory source: what is left of it
  std::size_t memoryLeft_ = 0;
  bool memoryFails_ = false;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t blockSize_ = 0;
  unsigned char* next_ = nullptr;
  unsigned char* end_ = nullptr;
  bool blockHasNul_ = true;
  bool keepCarriageReturns_ = false;
  bool keepCtrlZ_ = false;
  bool ended_ = true;
  bool failed_ = false;
  bool endedAtCtrlZ_ = false;
  Remainder afterCtrlZ_;  // the rest of the block that held the Ctrl-Z
  StreamFailure failure_ = nullptr;
  void* failureContext_ = nullptr;
  // decodeUtf8: the decoder, and the raw bytes of a block before they are decoded
  std::unique_ptr<Utf8Decoder> decoder_;
  std::unique_ptr<unsigned char[]> raw_;
  std::size_t rawNext_ = 0;  // raw_[rawNext_..rawEnd_): read, not yet decoded (behind a stop)
  std::size_t rawEnd_ = 0;
  std::size_t blockRawStart_ = 0;  // where the raw bytes of the current block begin
  bool rawEnded_ = false;          // no raw byte comes after rawEnd_
  bool finished_ = false;          // the decoder has been told the end of the data
  bool rawRead_ = false;
  std::array<unsigned char, 2> replacement_{};
  std::size_t replacementSize_ = 0;
  std::vector<Replacement> replacements_;
  std::uint64_t blockOffset_ = 0;  // the data delivered before the current block
  // resumeDecoding: the raw bytes to read before the source's, and how the source had ended
  // (kSourceOpen: it had not; else readRaw's result at its end)
  static constexpr std::ptrdiff_t kSourceOpen = 1;
  std::vector<unsigned char> pending_;
  std::size_t pendingAt_ = 0;
  std::ptrdiff_t sourceEnd_ = kSourceOpen;
  Utf8Step decodingStop_;
  bool decodingStopped_ = false;
};

// One argument of writeFormatted: %d takes a number, %s a NUL-terminated string.
struct FormatArg {
  FormatArg(std::int64_t n) : number(n) {}  // NOLINT(google-explicit-constructor)
  FormatArg(int n) : number(n) {}           // NOLINT(google-explicit-constructor)
  FormatArg(const char* s) : text(s) {}     // NOLINT(google-explicit-constructor)
  std::int64_t number = 0;
  const char* text = nullptr;
};

// What a format is made of, in order: runs of its own bytes, the digits of each %d (Text)
// and the bytes of each %s (Name). Every form a message is written in reads its format
// through this one walk, so that the forms cannot disagree about what a format says.
enum class PieceKind { Text, Name };
template <class Take>  // take(const char* bytes, std::size_t size, PieceKind kind)
void forEachFormatPiece(const char* format, std::initializer_list<FormatArg> args, Take take) {
  const FormatArg* arg = args.begin();
  const char* run = format;  // the format's own bytes not yet taken
  const char* f = format;
  for (; *f != 0; ++f) {
    if (*f != '%' || (f[1] != 'd' && f[1] != 's' && f[1] != '%')) continue;
    take(run, static_cast<std::size_t>(f - run), PieceKind::Text);
    run = f + 2;
    ++f;
    if (*f == '%') {
      take("%", 1, PieceKind::Text);
    } else if (arg == args.end()) {
      continue;  // a missing argument writes nothing rather than reading past the list
    } else if (*f == 'd') {
      const std::int64_t n = (arg++)->number;
      // Digits from the right; the magnitude as unsigned, so that the most negative value
      // has one too.
      std::uint64_t magnitude = n < 0 ? 0U - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
      char digits[21];
      char* first = digits + sizeof digits;
      do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
      } while (magnitude != 0);
      if (n < 0) *--first = '-';
      take(first, static_cast<std::size_t>(digits + sizeof digits - first), PieceKind::Text);
    } else {
      const char* text = (arg++)->text;
      if (text != nullptr) take(text, std::strlen(text), PieceKind::Name);
    }
  }
  take(run, static_cast<std::size_t>(f - run), PieceKind::Text);
}

// The form in which a writer's messages reach their reader. Only messages change form:
// records and every other byte (writeText, writeByte, writeFormatted) are written as given.
enum class MessageForm {
  ShiftJis,  // the Shift-JIS bytes, as every file, pipe and stored expectation holds them
  Utf8,      // the same text in UTF-8, the names inside it as the bytes they came in
  Console,   // one line of UTF-16 to a Windows console, which shows it under every code page
};

class TextWriter {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  // bufferSize 0: every call reaches the file before it returns.
  void open(FileHandle file, const char* name, std::size_t bufferSize);
  // Collects the file's bytes in a string instead (tests, fuzzing, a chunk of a parallel
  // run). A flush that would take the string past limit bytes fails, as a full disk would.
  void openMemory(std::string* sink, std::size_t bufferSize, std::size_t limit = SIZE_MAX);
  // Keeps nothing and only counts (position()): a program that predicts an output's size
  // without holding it, however wide its records.
  void openCounting(std::size_t bufferSize) { open(kNoFile, "", bufferSize); }
  // Writes what the buffer holds and releases the file; false when any write failed.
  bool close();
  bool isOpen() const { return file_ != kNoFile || sink_ != nullptr; }
  const char* name() const { return name_; }
  FileHandle handle() const { return file_; }
  void setFailure(StreamFailure failure, void* context) {
    failure_ = failure;
    failureContext_ = context;
  }
  // How many bytes have been written through this writer since it was opened.
  std::uint64_t position() const { return sent_ + used_; }
  bool failed() const { return failed_; }

  [[gnu::always_inline]] void writeByte(unsigned char c) {
    if (c == '\n') {
      writeLineEnd();
    } else {
      if (used_ == capacity_) flush();
      buffer_[used_++] = c;
    }
    if (unbuffered_) flush();
  }
  // Appends bytes that hold no LF. Field text can never hold one, since a line feed
  // always ends the field, so item writers skip the per-byte translation.
  void writeText(const unsigned char* data, std::size_t size) {
    if (size <= 16 && capacity_ - used_ >= 16) {
      copyShort(buffer_.get() + used_, data, size);  // most items are short: no call
      used_ += size;
    } else if (size <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, data, size);
      used_ += size;
    } else {
      writeTextSlow(data, size);
      return;
    }
    if (unbuffered_) flush();
  }
  // Appends count copies of a byte that is not LF; any count, in constant memory.
  void writeRun(unsigned char c, std::int64_t count) {
    if (count <= 16 && capacity_ - used_ >= 16) {
      if (count <= 0) return;
      std::memset(buffer_.get() + used_, c, 16);  // past the count is free buffer space
      used_ += static_cast<std::size_t>(count);
      if (unbuffered_) flush();
    } else {
      writeRunSlow(c, count);
    }
  }
  // Direct access to the buffer for the item writers' fast path: bytes stored from the
  // cursor up to the limit are the next bytes of the stream once the cursor is moved past
  // them. An unbuffered writer offers no room.
  unsigned char* cursor() const { return buffer_.get() + used_; }
  unsigned char* limit() const { return unbuffered_ ? cursor() : buffer_.get() + capacity_; }
  void moveCursor(unsigned char* to) { used_ = static_cast<std::size_t>(to - buffer_.get()); }
  // Appends count copies of the byte pair first, second (neither of them LF).
  void writePairs(unsigned char first, unsigned char second, std::int64_t count) {
    if (count <= 16 && capacity_ - used_ >= 32 && !unbuffered_) {  // a typical pad: no call
      if (count <= 0) return;
      const std::uint64_t word = (first | static_cast<std::uint64_t>(second) << 8) * 0x0001000100010001ULL;
      for (int i = 0; i < 4; ++i) std::memcpy(buffer_.get() + used_ + 8 * i, &word, 8);
      used_ += 2 * static_cast<std::size_t>(count);
    } else {
      writePairsSlow(first, second, count);
    }
  }
  // Only %d, %s and %% are understood; outside data goes in as arguments, never as format.
  void writeFormatted(const char* format, std::initializer_list<FormatArg> args = {});
  // Writes one of the tool's messages in this writer's form, its placeholders filled from
  // args in turn.
  void writeMessage(const Message& message, std::initializer_list<FormatArg> args = {});
  // A writer starts in the Shift-JIS form at every open.
  void setMessageForm(MessageForm form) { messageForm_ = form; }
  MessageForm messageForm() const { return messageForm_; }
  // Sends the buffered bytes on; a failure goes to the failure hook.
  void flush();

 private:
  [[gnu::always_inline]] void writeLineEnd() {
    if (capacity_ - used_ >= 2) {  // once per record: worth keeping off a call
      buffer_[used_] = '\r';
      buffer_[used_ + 1] = '\n';
      used_ += 2;
    } else {
      append('\r');
      append('\n');
    }
  }
  void writeTextSlow(const unsigned char* data, std::size_t size);
  void writeRunSlow(unsigned char c, std::int64_t count);
  void writePairsSlow(unsigned char first, unsigned char second, std::int64_t count);
  // Copies size <= 16 bytes with at most four fixed-size moves, reading nothing past the end.
  static void copyShort(unsigned char* to, const unsigned char* from, std::size_t size) {
    if (size >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  }
  void append(unsigned char c) {
    if (used_ == capacity_) flush();
    buffer_[used_++] = c;
  }
  bool sendBuffer();
  void writeConsoleLine(std::u16string_view line);
  bool send(const unsigned char* bytes, std::size_t size);
  void reportFailure();

  FileHandle file_ = kNoFile;
  std::string* sink_ = nullptr;
  std::size_t sinkLimit_ = SIZE_MAX;
  const char* name_ = "";
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::uint64_t sent_ = 0;
  bool unbuffered_ = false;
  bool failed_ = false;
  MessageForm messageForm_ = MessageForm::ShiftJis;
  StreamFailure failure_ = nullptr;
  void* failureContext_ = nullptr;
};

}  // namespace tavrenso
