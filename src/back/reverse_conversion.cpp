// The reverse conversion's one pass over its input.

#include "back/reverse_conversion.h"

#include <algorithm>
#include <cstring>

#include "codepage/cp932.h"
#include "setup/item_table.h"
#include "textio/finding.h"
#include "textio/messages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrenso {

static_assert(TextReader::kReadSlack >= kMakeSlack, "a line is made of a record in place in the reader's block");

RecordReader::RecordReader(TextReader& input, std::size_t recordLength) : input_(input), length_(recordLength) {}

unsigned char* RecordReader::next() {
  unsigned char* const start = input_.next();
  if (static_cast<std::size_t>(input_.end() - start) >= length_) {
    input_.skipTo(start + length_);
    return start;
  }
  if (!input_.refill()) return nullptr;
  if (spill_ == nullptr) spill_ = std::make_unique<unsigned char[]>(length_ + kMakeSlack);
  std::size_t have = 0;
  while (have < length_) {
    if (!input_.refill()) {
      leftOver_ = have;
      return nullptr;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(input_.end() - input_.next()), length_ - have);
    std::memcpy(spill_.get() + have, input_.next(), n);
    input_.skipTo(input_.next() + n);
    have += n;
  }
  return spill_.get();
}

unsigned char* lineInUtf8(const unsigned char* line, std::size_t length, unsigned char* to, std::size_t& bad) {
  for (std::size_t i = 0; i < length;) {
    if (line[i] < 0x80) {  // ASCII decodes to itself
#if defined(__SSE2__)
      // A run of ASCII sixteen bytes a step: the whole sixteen are copied (the UTF-8 buffer
      // has room for three bytes a byte), the run's bytes counted.
      if (length - i >= 16) {
        const auto high =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i))));
        const std::size_t run = high == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(high));
        std::memcpy(to, line + i, 16);
        to += run;
        i += run;
        continue;
      }
#endif
      *to++ = line[i++];
      continue;
    }
    char32_t c = 0;
    const std::size_t size = decodeCp932(line + i, length - i, c);
    if (c == kReplacementCharacter) {  // no byte of code page 932 decodes to U+FFFD itself
      bad = i;
      return nullptr;
    }
    i += size;
    to = writeUtf8(c, to);
  }
  return to;
}

namespace {

// A line in UTF-8: made in the maker's buffer, then decoded into a buffer of its own, sized once.
class Utf8Lines {
 public:
  explicit Utf8Lines(const LineMaker& lines)
      : text_(std::make_unique<unsigned char[]>(maxUtf8Length(lines.maxLineLength()))) {}

  Finding write(ReverseConversion& c, unsigned char* record) {
    Finding problem = c.lines.make(record);
    if (problem) return problem;
    std::size_t bad = 0;
    const unsigned char* const end = lineInUtf8(c.lines.line(), c.lines.length(), text_.get(), bad);
    if (end == nullptr) return {&msg::kNoUnicodeForByte, 0, c.lines.itemAt(c.lines.line(), bad)};
    c.output.writeText(text_.get(), static_cast<std::size_t>(end - text_.get()));
    c.output.writeByte('\n');
    return {};
  }

 private:
  std::unique_ptr<unsigned char[]> text_;
};

// Makes the record's line in the output's own buffer when it has room (the common case: no copy
// of the line), else in the line maker's buffer, which is then written: so the buffer still goes
// out whole, in writes of its full size.
Finding writeLine(ReverseConversion& c, unsigned char* record) {
  Finding problem;
  if (static_cast<std::size_t>(c.output.limit() - c.output.cursor()) >= c.lines.maxLineLength() + kMakeSlack) {
    unsigned char* const end = c.lines.make(record, c.output.cursor(), problem);
    if (!problem) c.output.moveCursor(end);  // else the bytes at the cursor were never written
  } else {
    problem = c.lines.make(record);
    if (!problem) c.output.writeText(c.lines.line(), c.lines.length());
  }
  if (!problem) c.output.writeByte('\n');
  return problem;
}

bool endsInLineEnd(const unsigned char* record, std::size_t length, bool lineFeedOnly) {
  if (lineFeedOnly) return record[length - 1] == '\n';
  return record[length - 2] == '\r' && record[length - 1] == '\n';
}

// One loop for each way of writing a line: the plain one is not slowed by the other's test.
template <typename WriteLine>
Finding reverseAll(ReverseConversion& c, WriteLine writeOne) {
  const std::size_t length = c.lines.itemBytes() + (c.lineFeedOnly ? 1 : kCrLfLength);
  RecordReader records(c.input, length);
  std::int64_t number = 1;
  std::int64_t offset = 0;
  for (; unsigned char* record = records.next(); ++number, offset += static_cast<std::int64_t>(length)) {
    if (!endsInLineEnd(record, length, c.lineFeedOnly)) {
      return {c.lineFeedOnly ? &msg::kRecordEndNotLf : &msg::kRecordEndNotCrLf, number, 0, offset};
    }
    if (Finding problem = writeOne(record)) {
      problem.line = number;  // the maker names the item; the record and its place are ours
      problem.number = offset;
      return problem;
    }
    for (int i = 0; i < c.lines.emptiedCount(); ++i) {
      writeFinding(c.notices, {&msg::kBlankNumberNotice, number, c.lines.emptiedNumbers()[i]});
    }
    if (c.output.failed()) return {&msg::kOutputWriteFailed, number, 0, offset, c.output.name()};
  }
  if (c.input.failed()) return {&msg::kInputReadFailed, number, 0, offset, c.input.name()};
  if (records.leftOver() > 0) return {&msg::kRecordCutShort, number, 0, offset};
  return {};
}

}  // namespace

Finding reverseRecords(ReverseConversion& c) {
  if (!c.utf8) return reverseAll(c, [&c](unsigned char* record) { return writeLine(c, record); });
  Utf8Lines utf8(c.lines);
  return reverseAll(c, [&c, &utf8](unsigned char* record) { return utf8.write(c, record); });
}

}  // namespace tavrenso
