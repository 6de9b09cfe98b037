// Text streams: the block translation of reading, the buffering and CR LF of writing, and
// the small formatter behind every message, in each of the forms a message is written in.

#include "textio/text_stream.h"

#include <algorithm>

#include "textio/console_line.h"

namespace tavrenso {

namespace {
constexpr unsigned char kCtrlZ = 0x1A;

void countRemainder(TextReader::Remainder& rest, const unsigned char* begin, const unsigned char* end) {
  if (begin == end) return;
  rest.bytes += static_cast<std::uint64_t>(end - begin);
  for (const unsigned char* p = begin; p != end; ++p) {
    p = static_cast<const unsigned char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    ++rest.lineFeeds;
  }
  rest.endsInLineFeed = end[-1] == '\n';
}

constexpr unsigned char kCarriageReturn = 0x0D;

// Removes every CR in place; returns the new end. Lines end in CR LF as a rule, so the
// bytes between two CRs move as one block.
unsigned char* dropCarriageReturns(unsigned char* begin, unsigned char* end) {
  auto* out = static_cast<unsigned char*>(std::memchr(begin, kCarriageReturn, static_cast<std::size_t>(end - begin)));
  if (out == nullptr) return end;
  for (unsigned char* in = out + 1; in < end;) {
    auto* cr = static_cast<unsigned char*>(std::memchr(in, kCarriageReturn, static_cast<std::size_t>(end - in)));
    unsigned char* stop = cr == nullptr ? end : cr;
    const auto n = static_cast<std::size_t>(stop - in);
    std::memmove(out, in, n);
    out += n;
    in = stop + 1;
  }
  return out;
}
}  // namespace

void TextReader::open(FileHandle file, const char* name, std::size_t blockSize) {
  close();
  file_ = file;
  name_ = name;
  blockSize_ = blockSize;
  buffer_ = std::make_unique<unsigned char[]>(blockSize + kReadSlack);
  startData();
}

void TextReader::openMemory(const unsigned char* data, std::size_t size, std::size_t blockSize, bool failsAtEnd) {
  close();
  memory_ = data;
  memoryLeft_ = size;
  memoryFails_ = failsAtEnd;
  name_ = "";
  blockSize_ = std::max<std::size_t>(blockSize, 1);
  buffer_ = std::make_unique<unsigned char[]>(blockSize_ + kReadSlack);
  startData();
}

// Nothing read yet, and no decoding: as a fresh reader of the source just opened.
void TextReader::startData() {
  next_ = end_ = buffer_.get();
  ended_ = false;
  failed_ = endedAtCtrlZ_ = false;
  afterCtrlZ_ = {};
  decoder_.reset();
  decodingStopped_ = false;
  replacementSize_ = 0;
  replacements_.clear();
  blockOffset_ = 0;
  rawNext_ = rawEnd_ = blockRawStart_ = 0;
  rawEnded_ = finished_ = false;
  rawRead_ = false;
  pending_.clear();
  pendingAt_ = 0;
  sourceEnd_ = kSourceOpen;
}

void TextReader::close() {
  if (file_ != kNoFile) closeFile(file_);
  file_ = kNoFile;
  memory_ = nullptr;
  memoryLeft_ = 0;
  next_ = end_ = buffer_.get();
  ended_ = true;
}

bool TextReader::refill() {
  while (next_ == end_) {
    if (ended_ || !readBlock()) return false;
  }
  return true;
}

// Reads one block and translates it; false when nothing more will come.
bool TextReader::readBlock() {
  if (decoder_ != nullptr) return readDecodedBlock();  // once a block: the plain path keeps its speed
  unsigned char* begin = buffer_.get();
  next_ = end_ = begin;
  const std::ptrdiff_t got = readRaw(begin, blockSize_);
  if (got <= 0) return false;
  end_ = translate(begin, begin + got);
  blockHasNul_ = std::memchr(begin, 0, static_cast<std::size_t>(end_ - begin)) != nullptr;
  return true;
}

std::size_t TextReader::readInto(unsigned char* buffer, std::size_t size) {
  if (decoder_ != nullptr && next_ == end_ && size > 0) refill();  // decoded in the reader's own block
  if (next_ != end_) {
    const std::size_t n = std::min(size, static_cast<std::size_t>(end_ - next_));
    std::memcpy(buffer, next_, n);
    next_ += n;
    return n;
  }
  while (!ended_ && size > 0) {  // a read of nothing but dropped CRs is no end
    const std::ptrdiff_t got = readRaw(buffer, size);
    if (got <= 0) break;
    if (const auto n = static_cast<std::size_t>(translate(buffer, buffer + got) - buffer)) return n;
  }
  return 0;
}

void TextReader::decodeUtf8(std::string_view replacement, bool atDataStart) {
  // The decoder itself replaces nothing: the replacement is for characters without a code,
  // written here, and an invalid sequence stops the data.
  decoder_ = std::make_unique<Utf8Decoder>(std::string_view{}, atDataStart);
  replacementSize_ = std::min(replacement.size(), replacement_.size());
  std::copy_n(replacement.begin(), replacementSize_, replacement_.begin());
  raw_ = std::make_unique<unsigned char[]>(blockSize_);
  rawNext_ = rawEnd_ = blockRawStart_ = 0;
  rawEnded_ = finished_ = false;
  // The decoded block: as much room as the decoder may write for a raw one, and the slack.
  buffer_ = std::make_unique<unsigned char[]>(Utf8Decoder::outputRoom(blockSize_) + kReadSlack);
  next_ = end_ = buffer_.get();
}

bool TextReader::deliverUndecoded(bool& atDataStart) {
  if (decoder_ == nullptr || decodingStopped_ || failed_) return false;
  unsigned char* const begin = buffer_.get();
  std::size_t from = 0;  // of the raw block: the bytes behind next()
  if (rawRead_) {
    if (next_ == begin || next_[-1] != '\n') return false;
    // Each line feed delivered is one of the raw block's, in order (no sequence, replacement or
    // neighbour holds one), and behind the last of them no sequence is cut.
    const unsigned char* const raw = raw_.get();
    from = blockRawStart_;
    for (auto lineFeeds = std::count(begin, next_, '\n'); lineFeeds > 0; --lineFeeds) {
      from = static_cast<std::size_t>(
                 static_cast<const unsigned char*>(std::memchr(raw + from, '\n', rawEnd_ - from)) - raw) + 1;
    }
  }
  atDataStart = decoder_->atDataStart();
  const std::size_t rest = rawEnd_ - from;
  std::memmove(begin, raw_.get() + from, rest);
  next_ = begin;
  end_ = keepCarriageReturns_ ? begin + rest : dropCarriageReturns(begin, begin + rest);  // as translate()
  blockHasNul_ = std::memchr(begin, 0, static_cast<std::size_t>(end_ - begin)) != nullptr;
  decoder_.reset();
  return true;
}

void TextReader::resumeDecoding(const unsigned char* raw, std::size_t length, std::string_view replacement,
                                bool atDataStart) {
  pending_.assign(raw, raw + length);
  pending_.insert(pending_.end(), next_, end_);
  pendingAt_ = 0;
  sourceEnd_ = !ended_ ? kSourceOpen : failed_ ? -1 : 0;
  ended_ = failed_ = false;  // until the reads reach that end again
  decodeUtf8(replacement, atDataStart);
}

void TextReader::stopDecoding(const Utf8Step& step) {
  decodingStop_ = step;
  decodingStopped_ = true;
  ended_ = true;
}

// Reads raw bytes until some decode to a byte at least, or the data ends: the data ends at
// its first Ctrl-Z as ever (a byte that is never part of a longer UTF-8 sequence, so it is
// looked for before decoding), and at the first character that stops the decoder. What the
// raw block holds behind that character is kept, for continueBehindStop. With a replacement,
// a character without a code is written as it, its place noted, and the decoding goes on
// behind it.
bool TextReader::readDecodedBlock() {
  unsigned char* begin = buffer_.get();
  blockOffset_ += static_cast<std::uint64_t>(end_ - begin);
  next_ = end_ = begin;
  replacements_.clear();
  std::size_t written = 0;
  while (written == 0 && !decodingStopped_) {
    if (rawNext_ == rawEnd_ && !rawEnded_) {
      const std::ptrdiff_t got = readRaw(raw_.get(), blockSize_);
      if (got < 0) return false;  // a failed read: a sequence it cut is no finding
      rawRead_ = true;
      rawNext_ = 0;
      rawEnd_ = got == 0 ? 0 : static_cast<std::size_t>(endAtCtrlZ(raw_.get(), raw_.get() + got) - raw_.get());
      rawEnded_ = ended_;  // the end of the file, or a Ctrl-Z
    }
    blockRawStart_ = rawNext_;  // nothing decoded yet: the block's line feeds are the raw ones from here
    Utf8Step step;
    if (rawNext_ != rawEnd_) {
      std::size_t before = 0;  // written by the calls before
      for (;;) {
        step = decoder_->convert(raw_.get() + rawNext_, rawEnd_ - rawNext_, begin + before);
        step.written += before;
        rawNext_ += step.read;
        if (step.stop != Utf8Stop::NoCp932Form || replacementSize_ == 0) break;
        // The room for a raw block holds this: the character took two bytes at least, or one
        // that completed the sequence carried over, for which the room keeps two.
        replacements_.push_back({blockOffset_ + step.written, step.codePoint});
        std::copy_n(replacement_.begin(), replacementSize_, begin + step.written);
        before = step.written + replacementSize_;
      }
    }
    if (step.stop == Utf8Stop::EndOfBlock && rawNext_ == rawEnd_ && rawEnded_) {
      if (finished_) break;
      finished_ = true;
      const std::size_t before = step.written;
      step = decoder_->finish(begin + before);
      step.written += before;
    }
    written = step.written;
    if (step.stop != Utf8Stop::EndOfBlock) stopDecoding(step);
  }
  // Behind a stop, or with raw bytes still to decode, the data has not ended for refill.
  ended_ = decodingStopped_ || (rawEnded_ && rawNext_ == rawEnd_ && finished_);
  end_ = keepCarriageReturns_ ? begin + written : dropCarriageReturns(begin, begin + written);
  blockHasNul_ = std::memchr(begin, 0, static_cast<std::size_t>(end_ - begin)) != nullptr;
  return written != 0;
}

// Reads up to size bytes as they stand: the count, 0 at the end of the data, -1 after a
// failed read. Either of those ends the data.
std::ptrdiff_t TextReader::readRaw(unsigned char* to, std::size_t size) {
  if (pendingAt_ < pending_.size()) {
    const std::size_t n = std::min({size, blockSize_, pending_.size() - pendingAt_});
    std::memcpy(to, pending_.data() + pendingAt_, n);
    pendingAt_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  std::ptrdiff_t got = 0;
  if (sourceEnd_ != kSourceOpen) {
    got = sourceEnd_;
  } else if (memory_ != nullptr && memoryLeft_ == 0 && memoryFails_) {
    got = -1;
  } else if (memory_ != nullptr) {
    got = static_cast<std::ptrdiff_t>(std::min({size, blockSize_, memoryLeft_}));  // short reads, as a pipe's
    std::memcpy(to, memory_, static_cast<std::size_t>(got));
    memory_ += got;
    memoryLeft_ -= static_cast<std::size_t>(got);
  } else {
    got = readFile(file_, to, size);
  }
  if (got <= 0) ended_ = true;
  if (got < 0) {
    failed_ = true;
    if (failure_ != nullptr) failure_(failureContext_);
  }
  return got;
}

// The data ends at its first Ctrl-Z (unless every byte is kept); CRs go unless the caller
// keeps them. Returns the end.
unsigned char* TextReader::endAtCtrlZ(unsigned char* begin, unsigned char* end) {
  const auto size = static_cast<std::size_t>(end - begin);
  if (auto* stop = keepCtrlZ_ ? nullptr : static_cast<unsigned char*>(std::memchr(begin, kCtrlZ, size))) {
    countRemainder(afterCtrlZ_, stop + 1, end);  // before the scan may write over it
    end = stop;
    ended_ = true;
    endedAtCtrlZ_ = true;
  }
  return end;
}

unsigned char* TextReader::translate(unsigned char* begin, unsigned char* end) {
  end = endAtCtrlZ(begin, end);
  return keepCarriageReturns_ ? end : dropCarriageReturns(begin, end);
}

TextReader::Remainder TextReader::readRemainder() {
  Remainder rest = afterCtrlZ_;
  if (!endedAtCtrlZ_ || buffer_ == nullptr) return rest;
  unsigned char* block = buffer_.get();
  for (;;) {
    std::ptrdiff_t got = 0;
    if (memory_ != nullptr) {
      got = static_cast<std::ptrdiff_t>(std::min(blockSize_, memoryLeft_));
      std::memcpy(block, memory_, static_cast<std::size_t>(got));
      memory_ += got;
      memoryLeft_ -= static_cast<std::size_t>(got);
    } else if (file_ != kNoFile) {
      got = readFile(file_, block, blockSize_);
    }
    if (got <= 0) break;
    countRemainder(rest, block, block + got);
  }
  next_ = end_ = block;
  return rest;
}

std::size_t TextReader::readLine(unsigned char* buffer, std::size_t capacity) {
  std::size_t copied = 0;
  while (copied + 1 < capacity) {
    const int c = readByte();
    if (c == kEndOfData) break;
    buffer[copied++] = static_cast<unsigned char>(c);
    if (c == '\n') break;
  }
  buffer[copied] = 0;
  return copied;
}

bool TextReader::skipLine() {
  while (refill()) {
    auto* lineFeed = static_cast<unsigned char*>(std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_)));
    if (lineFeed != nullptr) {
      next_ = lineFeed + 1;
      return true;
    }
    next_ = end_;
  }
  return false;
}

void TextWriter::open(FileHandle file, const char* name, std::size_t bufferSize) {
  file_ = file;
  sink_ = nullptr;
  sinkLimit_ = SIZE_MAX;
  name_ = name;
  unbuffered_ = bufferSize == 0;
  // An unbuffered writer still collects one call's bytes, so that a message reaches its
  // destination whole, in one write. Any buffer takes at least a byte pair (writePairs).
  capacity_ = unbuffered_ ? 512 : std::max<std::size_t>(bufferSize, 2);
  buffer_ = std::make_unique<unsigned char[]>(capacity_);
  used_ = 0;
  sent_ = 0;
  failed_ = false;
  messageForm_ = MessageForm::ShiftJis;
}

void TextWriter::openMemory(std::string* sink, std::size_t bufferSize, std::size_t limit) {
  open(kNoFile, "", bufferSize);
  sink_ = sink;
  sinkLimit_ = limit;
}

bool TextWriter::close() {
  if (!isOpen()) return !failed_;
  const bool sent = sendBuffer();
  bool closed = true;
  if (file_ != kNoFile) closed = closeFile(file_);
  file_ = kNoFile;
  sink_ = nullptr;
  return sent && closed && !failed_;
}

bool TextWriter::sendBuffer() {
  const bool sent = send(buffer_.get(), used_);
  used_ = 0;
  return sent;
}

// Sends bytes on in one piece, as one flush of the buffer would; false when they could not
// be stored, then and after.
bool TextWriter::send(const unsigned char* bytes, std::size_t size) {
  sent_ += size;
  if (size == 0 || failed_) return !failed_;
  bool ok = true;
  if (sink_ != nullptr) {
    ok = size <= sinkLimit_ - std::min(sinkLimit_, sink_->size());
    if (ok) sink_->append(reinterpret_cast<const char*>(bytes), size);
  } else if (file_ != kNoFile) {
    ok = writeFile(file_, bytes, size);
  }
  if (!ok) failed_ = true;
  return ok;
}

void TextWriter::flush() {
  if (!sendBuffer()) reportFailure();
}

void TextWriter::reportFailure() {
  if (failure_ != nullptr) {
    const StreamFailure failure = failure_;
    failure_ = nullptr;  // the hook ends the run; closing afterwards must not call it again
    failure(failureContext_);
  }
}

void TextWriter::writeTextSlow(const unsigned char* data, std::size_t size) {
  while (size > 0) {
    if (used_ == capacity_) flush();
    if (used_ == 0 && size > capacity_ && !unbuffered_) {
      // Whole buffers with more bytes behind them would be flushed within this call anyway:
      // sent from where they stand, the same bytes at the same point, without the copy, and
      // to a file in one write rather than one per buffer (a memory sink takes a send whole
      // or not at all, so it is given one buffer at a time).
      const std::size_t whole = sink_ != nullptr ? capacity_ : (size - 1) / capacity_ * capacity_;
      if (!send(data, whole)) reportFailure();
      data += whole;
      size -= whole;
      continue;
    }
    const std::size_t n = std::min(size, capacity_ - used_);
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
    data += n;
    size -= n;
  }
  if (unbuffered_) flush();
}

void TextWriter::writeRunSlow(unsigned char c, std::int64_t count) {
  while (count > 0) {
    if (used_ == capacity_) flush();
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(capacity_ - used_)));
    std::memset(buffer_.get() + used_, c, n);
    used_ += n;
    count -= static_cast<std::int64_t>(n);
  }
  if (unbuffered_) flush();
}

void TextWriter::writePairsSlow(unsigned char first, unsigned char second, std::int64_t count) {
  // The pair four times over in one word, eight words a step.
  const std::uint64_t word = (first | static_cast<std::uint64_t>(second) << 8) * 0x0001000100010001ULL;
  unsigned char pattern[64];
  for (std::size_t i = 0; i < sizeof pattern; i += 8) std::memcpy(pattern + i, &word, 8);
  while (count > 0) {
    if (used_ == capacity_) flush();
    if (capacity_ - used_ == 1) {
      // The pair straddles two buffers, so that every flush sends a full one: where the
      // output is flushed then depends on its byte count alone, which a parallel run's
      // writer relies on to flush where the sequential run does.
      buffer_[used_++] = first;
      flush();
      buffer_[used_++] = second;
      --count;
      continue;
    }
    const std::size_t room = std::min(capacity_ - used_, sizeof pattern) / 2;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(room)));
    std::memcpy(buffer_.get() + used_, pattern, 2 * n);
    used_ += 2 * n;
    count -= static_cast<std::int64_t>(n);
  }
  if (unbuffered_) flush();
}

void TextWriter::writeFormatted(const char* format, std::initializer_list<FormatArg> args) {
  forEachFormatPiece(format, args, [this](const char* bytes, std::size_t size, PieceKind) {
    for (std::size_t i = 0; i < size; ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == '\n') {
        writeLineEnd();
      } else {
        append(c);
      }
    }
  });
  if (unbuffered_) flush();
}

void TextWriter::writeMessage(const Message& message, std::initializer_list<FormatArg> args) {
  switch (messageForm_) {
    case MessageForm::ShiftJis:
      writeFormatted(message.sjis, args);
      break;
    case MessageForm::Utf8:
      writeFormatted(message.utf8, args);
      break;
    case MessageForm::Console:
      writeConsoleLine(consoleLine(message.utf8, args, decodeSystemName));
      break;
  }
}

// The line goes out in one call after the bytes written before it, so that it stays whole
// and in its place on an unbuffered stream too. A memory writer collects it as UTF-8.
void TextWriter::writeConsoleLine(std::u16string_view line) {
  flush();
  if (failed_) return;
  bool ok = true;
  if (sink_ != nullptr) {
    sink_->append(utf16AsUtf8(line));
  } else if (file_ != kNoFile) {
    ok = writeConsole(file_, line);
  }
  sent_ += line.size() * sizeof(char16_t);
  if (!ok) {
    failed_ = true;
    if (failure_ != nullptr) {
      const StreamFailure failure = failure_;
      failure_ = nullptr;  // as in flush: closing afterwards must not call it again
      failure(failureContext_);
    }
  }
}

}  // namespace tavrenso
