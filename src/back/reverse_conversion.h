// The reverse conversion's one pass: fixed-length records read whole from a byte stream, each
// checked for its line end and written as one delimited line.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "back/record_lines.h"
#include "textio/finding.h"
#include "textio/text_stream.h"

namespace tavrenso {

// Hands out the input's records one at a time, each whole in memory: in place in the reader's
// block when it lies inside one, else copied into a buffer of its own. The reader must keep
// every byte (TextReader::keepEveryByte): records are data, not text.
class RecordReader {
 public:
  // Records of up to longest bytes, and looks at up to longest bytes.
  RecordReader(TextReader& input, std::size_t longest);

  // The next record, of length bytes, valid until the next call; nullptr once the data has
  // ended (or its reading failed) before a whole record.
  unsigned char* next(std::size_t length);
  // Up to n of the bytes that follow, at the returned pointer, without taking them: how many
  // in seen, fewer than n only where the data ends (0: it has). Valid until the next call.
  const unsigned char* look(std::size_t n, std::size_t& seen);
  // After next() gave nullptr: how many bytes of a last record the data held (0: none).
  std::size_t leftOver() const { return leftOver_; }
  // Puts bytes before those not yet read, before the first record is taken (fewer than longest).
  void putBack(const unsigned char* bytes, std::size_t n);

 private:
  bool hold(std::size_t n);

  TextReader& input_;
  std::size_t longest_;
  std::unique_ptr<unsigned char[]> spill_;  // made at the first record that crosses a block end
  std::size_t heldBegin_ = 0;  // spill_[heldBegin_, heldEnd_): taken from the input, not yet handed out
  std::size_t heldEnd_ = 0;
  std::size_t leftOver_ = 0;
};

class RecordLayouts;

// A notice of a record converted into memory, where the record's line stands in the output.
struct RecordedBlank {
  std::uint64_t lineStart;  // the output's bytes before the line,
  std::uint64_t lineEnd;    // ... and after it
  std::int64_t number;      // the record, counted from the conversion's first as 1
  std::int32_t item;
};

struct ReverseConversion {
  TextReader& input;     // keeping every byte
  LineMaker& lines;      // without layouts: every record's
  RecordEnd recordEnd;   // what ends each record: CR LF, LF (--lf) or nothing
  TextWriter& output;    // one line per record, each ended by CR LF
  TextWriter& notices;   // one notice per 9 item of spaces written as an empty field
  bool utf8 = false;     // --to utf-8: each line decoded by code page 932 and written in UTF-8
  // With layouts: each record's layout told from its first bytes, its line made by that
  // layout's maker (lines is then not used).
  RecordLayouts* layouts = nullptr;
  // The first record's number and byte offset; left at those of the record after the last
  // converted.
  std::int64_t number = 1;
  std::int64_t offset = 0;
  // Bytes read before the input's: the first records' (a chunk of a parallel run), read in
  // place, with TextReader::kReadSlack readable bytes behind them.
  unsigned char* taken = nullptr;
  std::size_t takenLength = 0;
  // Where the notices go instead of to notices, up to recordedCap of them: a chunk converted
  // into memory, whose notices are written once its output is (past the cap: overflowed).
  std::vector<RecordedBlank>* recorded = nullptr;
  std::size_t recordedCap = 0;
  bool overflowed = false;
};

// The bytes of a record end.
constexpr std::size_t recordEndLength(RecordEnd end) {
  return end == RecordEnd::CrLf ? 2 : end == RecordEnd::Lf ? 1 : 0;
}

// The longest UTF-8 form of a line of length bytes of code page 932: each of its characters,
// one byte or two, is a character of the Basic Multilingual Plane (three bytes at most).
inline constexpr std::size_t maxUtf8Length(std::size_t length) { return 3 * length; }

// line[0..length) of code page 932 in UTF-8 at to, which has room for maxUtf8Length(length):
// returns the end, or nullptr when a byte decodes to no character (a lead byte without its
// trail byte, a pair that is no character, 80, A0, FD-FF), its offset in bad.
unsigned char* lineInUtf8(const unsigned char* line, std::size_t length, unsigned char* to, std::size_t& bad);

// Converts records to the end of the input, or up to the first record that cannot be written
// back (a line end missing, the input ending inside a record, a byte that tavrenso would not
// read back, or one that has no character of code page 932 with utf8; with layouts, a record
// that starts as no layout does) or a failed read or write: that is returned (line: the 1-based
// record; number: the byte offset where it starts), and the lines before it stay written. The
// streams are left open.
Finding reverseRecords(ReverseConversion& conversion);

}  // namespace tavrenso
