// The reverse conversion's one pass over its input.

#include "back/reverse_conversion.h"

#include <algorithm>
#include <cstring>

#include "back/record_layouts.h"
#include "codepage/cp932.h"
#include "setup/item_table.h"
#include "textio/finding.h"
#include "textio/messages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrenso {

static_assert(TextReader::kReadSlack >= kMakeSlack, "a line is made of a record in place in the reader's block");

RecordReader::RecordReader(TextReader& input, std::size_t longest) : input_(input), longest_(longest) {}

// Makes the spill hold n bytes from heldBegin_ on, which is moved to its start: false when the
// data ends (or its reading fails) first, all it had then held.
bool RecordReader::hold(std::size_t n) {
  if (spill_ == nullptr) spill_ = std::make_unique<unsigned char[]>(longest_ + kMakeSlack);
  if (heldBegin_ > 0) {
    std::memmove(spill_.get(), spill_.get() + heldBegin_, heldEnd_ - heldBegin_);
    heldEnd_ -= heldBegin_;
    heldBegin_ = 0;
  }
  while (heldEnd_ < n) {
    if (!input_.refill()) return false;
    const std::size_t more = std::min(static_cast<std::size_t>(input_.end() - input_.next()), n - heldEnd_);
    std::memcpy(spill_.get() + heldEnd_, input_.next(), more);
    input_.skipTo(input_.next() + more);
    heldEnd_ += more;
  }
  return true;
}

void RecordReader::putBack(const unsigned char* bytes, std::size_t n) {
  if (spill_ == nullptr) spill_ = std::make_unique<unsigned char[]>(longest_ + kMakeSlack);
  std::memcpy(spill_.get(), bytes, n);
  heldBegin_ = 0;
  heldEnd_ = n;
}

unsigned char* RecordReader::next(std::size_t length) {
  if (heldBegin_ == heldEnd_) {
    unsigned char* const start = input_.next();
    if (static_cast<std::size_t>(input_.end() - start) >= length) {
      input_.skipTo(start + length);
      return start;
    }
    if (!input_.refill()) return nullptr;
  }
  if (!hold(length)) {
    leftOver_ = heldEnd_;
    heldEnd_ = 0;
    return nullptr;
  }
  unsigned char* const record = spill_.get() + heldBegin_;
  heldBegin_ += length;
  return record;
}

const unsigned char* RecordReader::look(std::size_t n, std::size_t& seen) {
  if (heldBegin_ == heldEnd_) {
    heldBegin_ = heldEnd_ = 0;
    const unsigned char* const start = input_.next();
    if (static_cast<std::size_t>(input_.end() - start) >= n) {
      seen = n;
      return start;
    }
    if (!input_.refill()) {
      seen = 0;
      return start;
    }
  }
  hold(n);  // short only where the data ends
  seen = heldEnd_ - heldBegin_;
  return spill_.get() + heldBegin_;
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

// The records of bytes taken before the input's (a chunk of a parallel run), in place, then
// the input's: a record that the taken bytes end inside is completed from the input.
class ChunkRecords {
 public:
  ChunkRecords(TextReader& input, std::size_t longest, unsigned char* taken, std::size_t takenLength)
      : rest_(input, longest), taken_(taken), takenLeft_(takenLength) {}

  unsigned char* next(std::size_t length) {
    if (takenLeft_ >= length) {
      unsigned char* const record = taken_;
      taken_ += length;
      takenLeft_ -= length;
      return record;
    }
    handOn();
    return rest_.next(length);
  }
  const unsigned char* look(std::size_t n, std::size_t& seen) {
    if (takenLeft_ >= n) {
      seen = n;
      return taken_;
    }
    handOn();
    return rest_.look(n, seen);
  }
  std::size_t leftOver() const { return rest_.leftOver(); }

 private:
  void handOn() {
    if (takenLeft_ == 0) return;
    rest_.putBack(taken_, takenLeft_);
    takenLeft_ = 0;
  }

  RecordReader rest_;
  unsigned char* taken_;
  std::size_t takenLeft_;
};

// A line in UTF-8: made in the maker's buffer, then decoded into a buffer of its own, sized once
// for the longest line.
class Utf8Lines {
 public:
  explicit Utf8Lines(std::size_t maxLineLength)
      : text_(std::make_unique<unsigned char[]>(maxUtf8Length(maxLineLength))) {}

  Finding write(ReverseConversion& c, LineMaker& lines, unsigned char* record) {
    Finding problem = lines.make(record);
    if (problem) return problem;
    std::size_t bad = 0;
    const unsigned char* const end = lineInUtf8(lines.line(), lines.length(), text_.get(), bad);
    if (end == nullptr) return {&msg::kNoUnicodeForByte, 0, lines.itemAt(lines.line(), bad)};
    c.output.writeText(text_.get(), static_cast<std::size_t>(end - text_.get()));
    c.output.writeByte('\n');
    return {};
  }

 private:
  std::unique_ptr<unsigned char[]> text_;
};

// Makes the record's line in the output's own buffer when it has room (the common case: no copy
// of the line), else in the line maker's buffer, which is then written: so the buffer still goes
// out whole, in writes of its full size. Inlined into each loop, as reverseOne is.
[[gnu::always_inline]] inline Finding writeLine(ReverseConversion& c, LineMaker& lines, unsigned char* record) {
  Finding problem;
  if (static_cast<std::size_t>(c.output.limit() - c.output.cursor()) >= lines.maxLineLength() + kMakeSlack) {
    unsigned char* const end = lines.make(record, c.output.cursor(), problem);
    if (!problem) c.output.moveCursor(end);  // else the bytes at the cursor were never written
  } else {
    problem = lines.make(record);
    if (!problem) c.output.writeText(lines.line(), lines.length());
  }
  if (!problem) c.output.writeByte('\n');
  return problem;
}

bool endsInLineEnd(const unsigned char* record, std::size_t length, RecordEnd end) {
  switch (end) {
    case RecordEnd::CrLf: return record[length - 2] == '\r' && record[length - 1] == '\n';
    case RecordEnd::Lf: return record[length - 1] == '\n';
    case RecordEnd::None: break;
  }
  return true;
}

// One record whole in memory, of length bytes with its end: its end checked, its line written
// by the maker, the maker's notices told. What stops the run is returned. Inlined into each
// loop: as a call it costs the plain loop a tenth of its instructions.
template <bool kRecording, typename WriteLine>
[[gnu::always_inline]] inline Finding reverseOne(ReverseConversion& c, LineMaker& lines, WriteLine& writeOne, unsigned char* record,
                   std::size_t length, std::int64_t number, std::int64_t offset) {
  if (!endsInLineEnd(record, length, c.recordEnd)) {
    return {c.recordEnd == RecordEnd::Lf ? &msg::kRecordEndNotLf : &msg::kRecordEndNotCrLf, number, 0, offset};
  }
  const std::uint64_t lineStart = kRecording && c.recorded != nullptr ? c.output.position() : 0;
  if (Finding problem = writeOne(lines, record)) {
    problem.line = number;  // the maker names the item; the record and its place are ours
    problem.number = offset;
    return problem;
  }
  for (int i = 0; i < lines.emptiedCount(); ++i) {
    if (!kRecording || c.recorded == nullptr) {
      writeFinding(c.notices, {&msg::kBlankNumberNotice, number, lines.emptiedNumbers()[i]});
    } else if (c.recorded->size() < c.recordedCap) {
      c.recorded->push_back({lineStart, c.output.position(), number - c.number + 1, lines.emptiedNumbers()[i]});
    } else {
      c.overflowed = true;
    }
  }
  if (c.output.failed()) return {&msg::kOutputWriteFailed, number, 0, offset, c.output.name()};
  return {};
}

// Where the conversion stopped, for the caller: the record after the last converted.
Finding leave(ReverseConversion& c, std::int64_t number, std::int64_t offset, const Finding& found) {
  c.number = number;
  c.offset = offset;
  return found;
}

// The records of the input, or with kChunk those of the bytes taken before it (ChunkRecords).
template <bool kChunk>
auto recordsOf(ReverseConversion& c, std::size_t longest) {
  if constexpr (kChunk) {
    return ChunkRecords(c.input, longest, c.taken, c.takenLength);
  } else {
    return RecordReader(c.input, longest);
  }
}

// One loop for each way of writing a line: the plain one is not slowed by the other's test;
// and one for a chunk of a parallel run, so that the one-thread run is not slowed by its tests.
template <bool kChunk, typename WriteLine>
Finding reverseAll(ReverseConversion& c, WriteLine writeOne) {
  const std::size_t length = c.lines.itemBytes() + recordEndLength(c.recordEnd);
  if (length == 0) return {&msg::kEmptyRecordWithoutEnd};  // set-up refuses it: no record would end
  auto records = recordsOf<kChunk>(c, length);
  std::int64_t number = c.number;
  std::int64_t offset = c.offset;
  for (; unsigned char* record = records.next(length); ++number, offset += static_cast<std::int64_t>(length)) {
    if (Finding problem = reverseOne<kChunk>(c, c.lines, writeOne, record, length, number, offset)) {
      return leave(c, number, offset, problem);
    }
  }
  if (c.input.failed()) return leave(c, number, offset, {&msg::kInputReadFailed, number, 0, offset, c.input.name()});
  if (records.leftOver() > 0) return leave(c, number, offset, {&msg::kRecordCutShort, number, 0, offset});
  return leave(c, number, offset, {});
}

// With layouts: each record's first bytes looked at before it is taken, for its layout and so
// its length.
template <bool kChunk, typename WriteLine>
Finding reverseLayouts(ReverseConversion& c, WriteLine writeOne) {
  RecordLayouts& layouts = *c.layouts;
  const std::size_t end = recordEndLength(c.recordEnd);
  const std::size_t look = std::max<std::size_t>(layouts.lookLength(), 1);  // a byte at least: is there a record
  auto records = recordsOf<kChunk>(c, std::max(layouts.longestRecord(), look));
  const int fallback = c.layouts->fallback();
  std::int64_t number = c.number;
  std::int64_t offset = c.offset;
  for (;; ++number) {
    std::size_t seen = 0;
    const unsigned char* const start = records.look(look, seen);
    if (seen == 0) break;
    const int layout = layouts.find(start, seen);
    if (layout == RecordLayouts::kNoLayout) {
      return leave(c, number, offset, {&msg::kNoLayoutForRecord, number, 0, offset});
    }
    if (layout == RecordLayouts::kCutShort) return leave(c, number, offset, {&msg::kRecordCutShort, number, 0, offset});
    const std::size_t length = layouts.itemBytes(layout) + end;
    if (length == 0) return {&msg::kEmptyRecordWithoutEnd};  // set-up refuses it: no record would end
    unsigned char* const record = records.next(length);
    if (record == nullptr) break;
    // A line of [*] must start with no layout's name, or tavrenso would take it into that layout.
    if (layout == fallback && endsInLineEnd(record, length, c.recordEnd)) {
      if (const Layout* named = layouts.namedByFallback(record)) {
        return leave(c, number, offset,
                     {&msg::kFallbackFieldNamesLayout, number, 0, offset, nullptr, named->name.c_str()});
      }
    }
    LineMaker& lines = layouts.lines(layout);
    if (Finding problem = reverseOne<kChunk>(c, lines, writeOne, record, length, number, offset)) {
      return leave(c, number, offset, problem);
    }
    offset += static_cast<std::int64_t>(length);
  }
  if (c.input.failed()) return leave(c, number, offset, {&msg::kInputReadFailed, number, 0, offset, c.input.name()});
  if (records.leftOver() > 0) return leave(c, number, offset, {&msg::kRecordCutShort, number, 0, offset});
  return leave(c, number, offset, {});
}

template <typename WriteLine>
Finding reverseWith(ReverseConversion& c, WriteLine writeOne) {
  if (c.taken != nullptr || c.recorded != nullptr) {
    return c.layouts == nullptr ? reverseAll<true>(c, writeOne) : reverseLayouts<true>(c, writeOne);
  }
  return c.layouts == nullptr ? reverseAll<false>(c, writeOne) : reverseLayouts<false>(c, writeOne);
}

}  // namespace

Finding reverseRecords(ReverseConversion& c) {
  if (!c.utf8) {
    return reverseWith(c, [&c](LineMaker& lines, unsigned char* record) { return writeLine(c, lines, record); });
  }
  Utf8Lines utf8(c.layouts == nullptr ? c.lines.maxLineLength() : c.layouts->maxLineLength());
  return reverseWith(
      c, [&c, &utf8](LineMaker& lines, unsigned char* record) { return utf8.write(c, lines, record); });
}

}  // namespace tavrenso
