// The input as the check sees it. Every field comes from the conversion's own scanner before
// its writer takes it; what a writer loses is told by the writers' own helpers (cutLength,
// the width conversions, scrubFullWidth), and a shown item is written by writeItem itself.

#include "check/input_check.h"

#include <algorithm>
#include <cstring>
#include <variant>

#include "convert/item_writers.h"
#include "convert/width_tables.h"
#include "codepage/cp932.h"
#include "codepage/sjis.h"
#include "setup/item_types.h"
#include "textio/messages.h"

namespace tavrenso::check {

namespace {

// A shown item wider than this is named, not written out.
constexpr std::int32_t kShownWidthLimit = 4096;
// How many characters without a code page 932 form a UTF-8 finding names.
constexpr std::size_t kNamedWithoutForm = 10;
// How many findings are held at most while the input may read as UTF-8.
constexpr std::size_t kHeldFindings = 100000;
// How many findings a chunk's check keeps: with the default --max, never reached.
constexpr std::size_t kChunkFindings = 1024;

class NoNotices final : public NoticeSink {
 public:
  void notice(std::int32_t, std::int32_t) override {}
};

std::uint64_t word8(const unsigned char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, 8);
  return word;
}

std::uint64_t word4(const unsigned char* p) {
  std::uint32_t word = 0;
  std::memcpy(&word, p, 4);
  return word;
}

// The classes of a field's bytes, 8 at a time with fixed-size loads that stay inside the field
// (the last one overlapping the one before, which changes nothing for these tests): a byte
// beyond ASCII, a NUL, anything but the digits 0-9. Most fields take one or two loads.
ByteClasses classify(const unsigned char* text, std::size_t length) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kZeros = 0x3030303030303030ULL;  // '0' in every byte: in no class
  std::uint64_t high = 0, zero = 0, notDigit = 0;
  const auto take = [&](std::uint64_t word) {
    high |= word;
    zero |= (word - kOnes) & ~word;
    notDigit |= (word + 0x4646464646464646ULL) | (word - kZeros);
  };
  if (length >= 8) {
    for (std::size_t i = 0; i + 8 <= length; i += 8) take(word8(text + i));
    if (length % 8 != 0) take(word8(text + length - 8));
  } else if (length >= 4) {
    take(word4(text) | word4(text + length - 4) << 32);
  } else if (length > 0) {
    take((kZeros & ~0xFFFFFFULL) | text[0] | std::uint64_t{text[length / 2]} << 8 | std::uint64_t{text[length - 1]} << 16);
  }
  // The zero and digit tests are exact only where every byte is below 0x80; a field with a
  // byte above is beyond ASCII, and then a NUL is looked for by memchr and digits do not matter.
  const bool ascii = (high & kHigh) == 0;
  return {ascii, ascii ? (zero & kHigh) != 0 : true, ascii && (notDigit & kHigh) == 0};
}

bool isDigit(unsigned char b) { return b >= '0' && b <= '9'; }

bool beyondAscii(const unsigned char* text, std::size_t length) {
  return std::any_of(text, text + length, [](unsigned char b) { return b >= 0x80; });
}

bool startsWithBom(const std::string& field) { return field.starts_with("\xef\xbb\xbf"); }

// Of input that reads as UTF-8, what only describes its bytes read as Shift-JIS: they are
// no Shift-JIS, a byte order mark in item 1, or a field beyond ASCII that a width cuts or an
// X item scrubs, at lengths that UTF-8 read as UTF-8 does not have.
bool describesMisreadBytes(const CheckFinding& f) {
  const auto field = [](const std::string& bytes) {
    return beyondAscii(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };
  if (f.is<NotShiftJis>() || f.is<Bom>()) return true;
  if (const auto* stray = std::get_if<StrayQuote>(&f.details)) return startsWithBom(stray->field);  // the quote after it
  if (const auto* cut = std::get_if<Cut>(&f.details)) return field(cut->field);
  if (const auto* split = std::get_if<CutSplit>(&f.details)) return field(split->field);
  if (const auto* number = std::get_if<NumberCut>(&f.details)) return field(number->field);
  if (const auto* scrub = std::get_if<Scrub>(&f.details)) return field(scrub->field);
  return false;
}

// The bytes that a finding's texts (copies of a field, of parts of one, of a message's texts)
// take besides the finding itself, or somewhat more.
template <class Details>
std::size_t textBytes(const Details& d) {
  std::size_t bytes = 0;
  if constexpr (requires { d.field.size(); }) bytes += d.field.size();
  if constexpr (requires { d.lost.size(); }) bytes += d.lost.size();
  if constexpr (requires { d.split.size(); }) bytes += d.split.size();
  if constexpr (requires { d.written.size(); }) bytes += d.written.size();
  if constexpr (requires { d.sequence.size(); }) bytes += d.sequence.size();
  if constexpr (requires { d.text.size(); }) bytes += d.text.size();
  if constexpr (requires { d.given.size(); }) bytes += d.given.size();
  if constexpr (requires { d.value.size(); }) bytes += d.value.size();
  if constexpr (requires { d.computes.size(); }) bytes += d.computes.size();
  if constexpr (requires { d.characters.front().size(); }) {
    for (const auto& c : d.characters) bytes += sizeof c + c.size();
  }
  if constexpr (requires { d.stop.text.size(); }) bytes += textBytes(d.stop);
  return bytes;
}

// The bytes of bytesAsNumber.
std::string numberAsBytes(std::int64_t number) {
  std::string bytes;
  const auto count = std::min<std::int64_t>(number >> 32, 4);
  for (std::int64_t i = 0; i < count; ++i) bytes += static_cast<char>((number >> (24 - 8 * i)) & 0xFF);
  return bytes;
}

bool allDigits(const unsigned char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (!isDigit(text[i])) return false;
  }
  return true;
}

bool hasDigit(const unsigned char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (isDigit(text[i])) return true;
  }
  return false;
}

std::string bytesOf(const unsigned char* text, std::size_t length) {
  return {reinterpret_cast<const char*>(text), length};
}

// The code point of the well-formed UTF-8 sequence at text; size set to its bytes.
char32_t utf8At(const unsigned char* text, std::size_t& size) {
  const unsigned char b = text[0];
  static constexpr unsigned char kFirstBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};  // by the sequence's length
  size = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  char32_t c = b & kFirstBits[size];
  for (std::size_t k = 1; k < size; ++k) c = c << 6 | (text[k] & 0x3FU);
  return c;
}

}  // namespace

InputCheck::InputCheck(const Settings& settings, const TextReader& input, Report& report, Tally& tally,
                       std::uint64_t showRecords)
    : settings_(settings),
      input_(&input),
      report_(report),
      tally_(tally),
      utf8Possible_(!settings.longOptions.fromUtf8),  // decoded input is code page 932
      holding_(utf8Possible_),
      tabHint_(settings.delimiter == ','),
      headerNoDigits_(!settings.longOptions.header),  // with --header, line 1 is never read
      showRecords_(showRecords) {
  if (settings.layouts.list.empty()) addLayout(settings.table);
  for (const Layout& layout : settings.layouts.list) addLayout(layout.table, layout.computed);
  noLayout_.table = &noItems_;
  useLayout(layouts_.front());
}

InputCheck::InputCheck(const Settings& settings, const TextReader& input, Report& report, Tally& tally,
                       ChunkFindings& chunk)
    : InputCheck(settings, input, report, tally, 0) {
  chunk_ = &chunk;
  firstField_ = false;
  headerNoDigits_ = false;
  bomNoted_ = true;
}

void InputCheck::addLayout(const ItemTable& table, const std::vector<ComputedItem>& computed) {
  LayoutItems& layout = layouts_.emplace_back();
  layout.table = &table;
  for (int i = 0; i < table.count; ++i) {
    const ItemDef& def = table.entries[static_cast<std::size_t>(i)];
    const ItemType* type = itemTypeOf(def.type);
    layout.types[static_cast<std::size_t>(i)] = type;
    PlainItem& plain = layout.plain[static_cast<std::size_t>(i)];
    const bool written = type != nullptr && type->conversion == WidthConversion::None;
    plain.numeric = written && type->numeric;
    plain.widthPlusOne = written && def.width >= 0 ? static_cast<std::size_t>(def.width) + 1 : 0;
  }
  for (const ComputedItem& c : computed) layout.plain[static_cast<std::size_t>(c.item)].computed = true;
}

void InputCheck::useLayout(LayoutItems& layout) {
  table_ = layout.table;
  items_ = layout.items.data();
  plainItems_ = layout.plain.data();
  types_ = layout.types.data();
}

// The record's fields that follow are items of this layout.
void InputCheck::layout(std::int32_t line, int layout) {
  layout_ = layout;
  layoutLine_ = line;
  LayoutItems& items = layout < 0 ? noLayout_ : layouts_[static_cast<std::size_t>(layout)];
  ++items.lines;
  useLayout(items);
  if (!waitingReplaced_.empty()) releaseReplaced(0);
}

// Whether a field may need more than the plain path: until the hints of the first lines are
// settled, while a TAB hint or --show still watches, and while an X field awaits its notices.
void InputCheck::watch() {
  watching_ = firstField_ || lastLine_ < 2 || tabHint_ || (showRecords_ > shown_ && !stopped_) || pendingXIndex_ >= 0 ||
              strayIndex_ >= 0;
}

void InputCheck::report(std::int32_t line, int index, FindingDetails details) {
  if (!bomNoted_) reportDroppedBom();
  CheckFinding f;
  f.line = line;
  if (index >= 0) {
    f.item = index + 1;
    f.def = table_->entries[static_cast<std::size_t>(index)];
  }
  // A finding of the line being read names its layout; one of another line or of the input, none.
  if (index >= 0 || (line == layoutLine_ && line > 0)) f.layout = layout_;
  f.details = std::move(details);
  if (chunk_ != nullptr) {
    const std::size_t bytes = sizeof f + std::visit([](const auto& d) { return textBytes(d); }, f.details);
    if (chunk_->findings.size() == kChunkFindings || bytes > chunk_->byteCap - chunk_->bytes) {
      chunk_->overflowed = true;
    } else {
      chunk_->bytes += bytes;
      chunk_->findings.push_back(std::move(f));
    }
    return;
  }
  listFinding(std::move(f));
}

void InputCheck::listFinding(CheckFinding f) {
  anyFinding_ = true;
  if (!holding_) {
    report_.finding(f);
    return;
  }
  held_.push_back(std::move(f));
  // So many findings (--max 0 on a large input that is ASCII so far) are let go: a UTF-8
  // input then has its finding where it falls, and every other one too.
  if (held_.size() > kHeldFindings) releaseHeld();
}

// The decoder drops the mark at the data's very start, before the first event that a finding
// comes from, and never changes its note of it after: it is read here without a race. Only
// decoded input has a decoder, and its findings are never held.
void InputCheck::reportDroppedBom() {
  bomNoted_ = true;
  const Utf8Decoder* decoder = input_->decoder();
  const bool dropped = decodedBom_ || (decoder != nullptr && decoder->droppedByteOrderMark());
  if (!dropped || !tally_.take(kindOf<BomDropped>)) return;
  CheckFinding f;
  f.line = 1;
  f.details = BomDropped{};
  anyFinding_ = true;
  report_.finding(f);
}

void InputCheck::releaseHeld() {
  holding_ = false;
  if (chunk_ != nullptr) {  // the input's check lets its held findings go here
    chunk_->notUtf8At = chunk_->findings.size();
    return;
  }
  for (const CheckFinding& f : held_) report_.finding(f);
  held_.clear();
  held_.shrink_to_fit();
}

void InputCheck::countMisread(Kind kind, int index, const unsigned char* field, std::size_t length) {
  if (!holding_ || !beyondAscii(field, length)) return;
  ++misread_[kind];
  if (kind != kindOf<Scrub>) ++misreadCuts_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------- fields

// Most fields of most inputs find nothing: ASCII text that fits an M, 9 or Z item, in a line
// past the first two, no hint or record still being watched. They take this path alone; any
// other field goes on to fullField.
void InputCheck::field(std::int32_t line, int index, const unsigned char* text, std::size_t length) {
  ItemSummary& stats = items_[static_cast<std::size_t>(index)];
  ++stats.fields;
  if (length > stats.longest) stats.longest = length;
  lastFieldLength_ = length;
  const ByteClasses classes = classify(text, length);
  const PlainItem& plain = plainItems_[static_cast<std::size_t>(index)];
  if (plain.computed) {  // its value is written, and computed() tells of it
    if (showRecords_ > shown_ && !stopped_) show(index, text, length);
    return;
  }
  if (!watching_ && classes.ascii && !classes.nul && length < plain.widthPlusOne && (classes.digits || !plain.numeric) &&
      (length < 2 || text[0] != '"' || settings_.quoted)) {
    if (length > stats.holds) stats.holds = length;
    return;
  }
  fullField(line, index, text, length, classes);
}

void InputCheck::fullField(std::int32_t line, int index, const unsigned char* text, std::size_t length,
                           const ByteClasses& classes) {
  if (pendingXIndex_ >= 0) scrubbed();  // the X field before this one has had all its notices
  if (strayIndex_ >= 0) strayQuotes(line, index, text, length);
  ItemSummary& stats = items_[static_cast<std::size_t>(index)];
  std::size_t textLength = length;
  singles_ = length;
  if (classes.nul || !classes.ascii || firstField_) textLength = unusualField(line, index, text, length, classes);
  if (index >= table_->count) return;  // an empty table: the field only leads to tavrenso's error
  const ItemDef& def = table_->entries[static_cast<std::size_t>(index)];
  const ItemType& type = *types_[static_cast<std::size_t>(index)];  // the table loaded: every letter is a type
  const std::size_t width = def.width < 0 ? 0 : static_cast<std::size_t>(def.width);
  switch (type.conversion) {
    case WidthConversion::None:
      if (textLength > stats.holds) stats.holds = textLength;
      if (textLength > width) checkCut(line, index, text, length, text, textLength, Cut::Field);
      if (type.numeric && (!classes.digits || classes.nul)) checkNumber(line, index, text, length, textLength);
      break;
    case WidthConversion::ToHalfWidth:
      if (!classes.ascii) {  // its notices, if any, come while its writer works: keep it until then
        std::memcpy(pendingX_.data(), text, std::min(length, pendingX_.size()));
        pendingXLength_ = std::min(textLength, pendingX_.size());
        pendingXLine_ = line;
        pendingXIndex_ = index;
        pendingXNotices_ = 0;
        watching_ = true;
      }
      checkHalfWidth(line, index, text, length, textLength);
      break;
    case WidthConversion::ToFullWidth: checkFullWidth(line, index, text, length, textLength); break;
  }
  if (!settings_.quoted && length >= 2 && text[0] == '"' && text[length - 1] == '"' && quotedLooking_++ == 0) {
    quotedLine_ = line;
    quotedItem_ = index + 1;
  }
  if (line <= 2 || tabHint_) watchHints(line, index, text, length);
  if (showRecords_ > shown_ && !stopped_) show(index, text, length);
}

// A field with a NUL, a byte beyond ASCII, or the first of the input: its traps. Returns the
// length of its text, which ends at a NUL.
std::size_t InputCheck::unusualField(std::int32_t line, int index, const unsigned char* text, std::size_t length,
                                     const ByteClasses& classes) {
  const auto* nul = classes.nul ? static_cast<const unsigned char*>(std::memchr(text, 0, length)) : nullptr;
  const std::size_t textLength = nul == nullptr ? length : static_cast<std::size_t>(nul - text);
  std::size_t skip = 0;  // a byte order mark is a finding of its own, not three bad bytes
  if (firstField_) {
    firstField_ = false;
    if (length >= 3 && std::memcmp(text, "\xef\xbb\xbf", 3) == 0) {
      bom_ = true;
      skip = 3;
      const bool listed = tally_.take(kindOf<Bom>);
      if (holding_) ++misread_[kindOf<Bom>];
      if (listed) report(line, index, Bom{});
    }
  }
  singles_ = classes.ascii ? length : checkEncoding(line, index, text, length, skip);
  if (nul != nullptr && index < table_->count && tally_.take(kindOf<Nul>)) {
    report(line, index,
           Nul{static_cast<std::int64_t>(textLength + 1), static_cast<std::int64_t>(length - textLength - 1),
               bytesOf(text, length)});
  }
  return textLength;
}

// A cut of text[0..textLength), the item's text as its writer has it, to the item's width.
// form: the field itself, or its full-width or half-width form.
void InputCheck::checkCut(std::int32_t line, int index, const unsigned char* field, std::size_t length,
                          const unsigned char* text, std::size_t textLength, Cut::Form form) {
  const ItemDef& def = table_->entries[static_cast<std::size_t>(index)];
  const std::size_t width = def.width < 0 ? 0 : static_cast<std::size_t>(def.width);
  if (textLength <= width) return;
  ++items_[static_cast<std::size_t>(index)].cuts;
  const std::size_t kept = cutLength(text, textLength, def.width);
  const bool split = kept < width;
  const bool numeric = types_[static_cast<std::size_t>(index)]->numeric;
  const Kind kind = split ? kindOf<CutSplit> : numeric ? kindOf<NumberCut> : kindOf<Cut>;
  const bool listed = tally_.take(kind);
  countMisread(kind, index, field, length);
  if (!listed) return;
  const CutBytes counts{static_cast<std::int64_t>(textLength), static_cast<std::int64_t>(length),
                        static_cast<std::int64_t>(split ? width : kept)};  // the width the item really has
  std::string fieldBytes = bytesOf(field, length);
  std::string lost = bytesOf(text + kept, textLength - kept);
  if (split) {
    report(line, index,
           CutSplit{counts, std::move(lost), std::move(fieldBytes),
                    bytesOf(text + kept, std::min<std::size_t>(2, textLength - kept))});
  } else if (numeric) {
    report(line, index, NumberCut{counts, bytesOf(text, kept), std::move(fieldBytes)});
  } else {
    report(line, index, Cut{form, counts, std::move(lost), std::move(fieldBytes)});
  }
}

void InputCheck::checkNumber(std::int32_t line, int index, const unsigned char* text, std::size_t length,
                             std::size_t textLength) {
  bool number = allDigits(text, textLength);
  if (!number && types_[static_cast<std::size_t>(index)]->signedNumber && textLength >= 2 &&
      (text[0] == '-' || text[0] == '+')) {
    number = allDigits(text + 1, textLength - 1);
  }
  if (number || !tally_.take(kindOf<NotANumber>)) return;
  report(line, index, NotANumber{bytesOf(text, textLength), written(index, text, length)});
}

// The half-width form is never longer than the field (width_tables.h), so it is made only
// when the field could be cut or could be the longest yet.
void InputCheck::checkHalfWidth(std::int32_t line, int index, const unsigned char* text, std::size_t length,
                                std::size_t textLength) {
  ItemSummary& stats = items_[static_cast<std::size_t>(index)];
  const std::int32_t width = table_->entries[static_cast<std::size_t>(index)].width;
  if (textLength <= static_cast<std::size_t>(std::max(width, 0)) && textLength <= stats.holds) return;
  unsigned char converted[kFieldBufferSize];
  const std::size_t convertedLength = toHalfWidthKatakana(text, textLength, converted);
  scrubFullWidth(converted);
  if (settings_.upperCase) upperCaseBytes(converted);
  stats.holds = std::max<std::uint64_t>(stats.holds, convertedLength);
  checkCut(line, index, text, length, converted, convertedLength, Cut::HalfWidth);
}

// The full-width form grows only by its single-byte characters, each to at most two bytes
// (a double-byte character is full width already): made only when that much could be cut or
// could be the longest yet.
void InputCheck::checkFullWidth(std::int32_t line, int index, const unsigned char* text, std::size_t length,
                                std::size_t textLength) {
  ItemSummary& stats = items_[static_cast<std::size_t>(index)];
  const std::int32_t width = table_->entries[static_cast<std::size_t>(index)].width;
  const std::size_t most = textLength + std::min(singles_, textLength);
  if (most <= static_cast<std::size_t>(std::max(width, 0)) && most <= stats.holds) return;
  unsigned char converted[2 * kMaxFieldLength + 1];
  const std::size_t convertedLength = toFullWidth(text, textLength, converted);
  stats.holds = std::max<std::uint64_t>(stats.holds, convertedLength);
  checkCut(line, index, text, length, converted, convertedLength, Cut::FullWidth);
}

// The X field kept at field() has heard all its notices: one finding names the characters
// that its writer turned into spaces, found by the same conversion and scrub.
void InputCheck::scrubbed() {
  if (pendingXIndex_ < 0) return;
  const int index = pendingXIndex_;
  pendingXIndex_ = -1;
  watch();
  if (pendingXNotices_ == 0) return;
  const bool listed = tally_.take(kindOf<Scrub>);
  countMisread(kindOf<Scrub>, index, pendingX_.data(), pendingXLength_);
  if (!listed) return;
  unsigned char converted[kFieldBufferSize];
  const std::size_t length = toHalfWidthKatakana(pendingX_.data(), pendingXLength_, converted);
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < length; ++i) {
    if (!isLeadByte(converted[i])) continue;
    const std::size_t size = std::min<std::size_t>(2, length - i);  // a lead byte that ends the field stands alone
    characters.push_back(bytesOf(converted + i, size));
    i += size - 1;
  }
  report(pendingXLine_, index,
         Scrub{static_cast<std::int64_t>(pendingXNotices_), std::move(characters),
               bytesOf(pendingX_.data(), pendingXLength_)});
}

// The field whose quotes the scanner dropped: what tavrenso reads of it, where a spreadsheet
// keeps the quotes or splits the field at the delimiters they enclose.
void InputCheck::quoteDropped(std::int32_t line, int index, bool opensQuotes) {
  if (strayIndex_ < 0) {
    strayLine_ = line;
    strayIndex_ = index;
    strayOpens_ = opensQuotes;
    strayCount_ = 0;
  }
  ++strayCount_;
  watching_ = true;
}

void InputCheck::strayQuotes(std::int32_t line, int index, const unsigned char* text, std::size_t length) {
  const bool ours = line == strayLine_ && index == strayIndex_;
  strayIndex_ = -1;
  if (!ours || index >= table_->count) return;
  const bool listed = tally_.take(kindOf<StrayQuote>);
  std::string field = bytesOf(text, length);
  if (holding_ && startsWithBom(field)) ++misread_[kindOf<StrayQuote>];
  if (listed) report(line, index, StrayQuote{strayOpens_, strayCount_, std::move(field)});
}

void InputCheck::notice(std::int32_t line, std::int32_t item) {
  if (item - 1 == pendingXIndex_ && line == pendingXLine_) ++pendingXNotices_;
}

// tavrenso's notice of a character written as --replace's, one finding each. In a line's first
// field it comes before the field picks the line's layout, whose item 1 it is.
void InputCheck::replaced(std::int32_t line, std::int32_t item, char32_t codePoint) {
  scrubbed();  // an X field before this character has had all its notices
  if (item == 1 && !settings_.layouts.list.empty() && line != layoutLine_) {
    waitingReplaced_.push_back({codePoint, line});
    return;
  }
  reportReplaced(line, item - 1, codePoint);
}

void InputCheck::reportReplaced(std::int32_t line, int index, char32_t codePoint) {
  if (!tally_.take(kindOf<Replaced>)) return;
  report(line, index < table_->count ? index : -1, Replaced{codePoint, settings_.longOptions.replacement});
}

void InputCheck::releaseReplaced(int index) {
  for (const Utf8::Character& c : waitingReplaced_) reportReplaced(c.line, index, c.codePoint);
  waitingReplaced_.clear();
}

// ---------------------------------------------------------------------------- layouts

// A computed item's field agrees with its value when it is empty or blanks (the value is
// written) or the same number; tavrenso's error follows one that does not.
void InputCheck::computed(std::int32_t, int item, std::string_view value, std::string_view given) {
  ItemSummary& stats = items_[static_cast<std::size_t>(item)];
  const std::size_t digits = value == "0" ? 0 : value.size();
  if (digits > stats.holds) stats.holds = digits;
  ++(given.find_first_not_of(" \t") == std::string_view::npos ? computedFilled_ : computedGiven_);
  if (showRecords_ > shown_ && !stopped_) showComputed(item, value);
}

// The shown item holds the value as its item writes it, right-aligned behind zeros. A line
// that ends before the item has its items up to it written blank first.
void InputCheck::showComputed(int item, std::string_view value) {
  while (static_cast<int>(showing_.items.size()) <= item) {
    showBlank(static_cast<int>(showing_.items.size()));
  }
  ShownItem& shown = showing_.items[static_cast<std::size_t>(item)];
  if (shown.tooWide) return;
  const auto width = static_cast<std::size_t>(std::max(shown.def.width, 0));
  shown.bytes.assign(width - std::min(width, value.size()), '0');
  shown.bytes.append(value.substr(value.size() - std::min(width, value.size())));
}

ComputedCounts InputCheck::computedCounts() const {
  const std::uint64_t notAsGiven = std::min(computedNotAsGiven_, computedGiven_);
  return {computedGiven_ - notAsGiven, computedFilled_, notAsGiven};
}

std::string InputCheck::computes(int index) const {
  if (layout_ < 0) return {};
  const Layouts& layouts = settings_.layouts;
  for (const ComputedItem& c : layouts.list[static_cast<std::size_t>(layout_)].computed) {
    if (c.item != index) continue;
    const std::string& name = layouts.list[static_cast<std::size_t>(c.source)].name;
    if (c.kind == ComputedItem::Kind::Count) return "=count " + name;
    return "=sum " + name + "." + std::to_string(c.sourceItem + 1);
  }
  return {};
}

void InputCheck::layoutError(const Finding& finding, const Error& stop) {
  const std::string text = finding.text != nullptr ? finding.text : "";
  if (finding.message == &msg::kNoLayoutForLine) {
    if (tally_.take(kindOf<NoLayout>)) report(static_cast<std::int32_t>(finding.line), -1, NoLayout{text, stop});
    return;
  }
  ++computedNotAsGiven_;
  if (!tally_.take(kindOf<ComputedMismatch>)) return;
  const int index = finding.item >= 1 && finding.item <= table_->count ? finding.item - 1 : -1;
  report(static_cast<std::int32_t>(finding.line), index,
         ComputedMismatch{computes(index), text, finding.given != nullptr ? finding.given : "", stop});
}

// ---------------------------------------------------------------------------- encoding

// Returns how many of its bytes are characters by themselves, for the bound on the full-width
// form's length.
std::size_t InputCheck::checkEncoding(std::int32_t line, int index, const unsigned char* text, std::size_t length,
                                      std::size_t skip) {
  if (utf8Possible_) checkUtf8(line, text, length, skip);
  std::size_t bad = 0;
  std::size_t first = 0;
  std::size_t firstSize = 1;
  std::size_t singles = skip;
  NotShiftJis::What what = NotShiftJis::NoCharacter;
  std::size_t i = skip;
  // The common case first, a pair at a time: a double-byte character of the code page.
  for (; i + 1 < length; i += 2) {
    if (!isCp932Pair(text[i], text[i + 1])) break;
  }
  for (; i < length;) {
    const unsigned char b = text[i];
    if (isSingleByteCharacter(b)) {
      ++singles;
      ++i;
      continue;
    }
    if (i + 1 < length && isCp932Pair(b, text[i + 1])) {
      i += 2;
      continue;
    }
    NotShiftJis::What found = NotShiftJis::NoCharacter;  // 0x80, 0xA0, 0xFD-0xFF
    std::size_t size = 1;
    if (isLeadByte(b)) {
      const bool trail = i + 1 < length && isTrailByte(text[i + 1]);
      found = trail ? NotShiftJis::Unassigned : NotShiftJis::NoTrail;
      size = trail ? 2 : 1;
    }
    ++singles;  // counted as one, which only loosens the bound
    if (bad++ == 0) {
      first = i;
      firstSize = size;
      what = found;
    }
    i += size;
  }
  if (bad == 0) return singles;
  const bool listed = tally_.take(kindOf<NotShiftJis>);
  if (holding_) ++misread_[kindOf<NotShiftJis>];
  if (!listed) return singles;
  report(line, index,
         NotShiftJis{what, static_cast<std::int64_t>(first + 1), static_cast<std::int64_t>(bad - 1),
                     bytesOf(text + first, firstSize), bytesOf(text, length)});
  return singles;
}

// A multi-byte UTF-8 sequence never holds a delimiter, a quote or a line feed, so the
// fields are UTF-8 exactly when the whole input is. skip: a byte order mark at the start,
// which --from utf-8 drops; anywhere else U+FEFF has no form.
void InputCheck::checkUtf8(std::int32_t line, const unsigned char* text, std::size_t length, std::size_t skip) {
  bool nonAscii = false;
  if (!isUtf8(text, length, nonAscii)) {
    utf8Possible_ = false;
    if (holding_) releaseHeld();
    return;
  }
  if (!nonAscii) return;
  utf8NonAscii_ = true;
  for (std::size_t i = skip; i < length;) {
    std::size_t size = 1;
    const char32_t c = utf8At(text + i, size);
    i += size;
    // As --from utf-8 decodes: a neighbour has a form too.
    if (c < 0x80 || cp932Entry(c) != kNoCp932Form) continue;
    if (withoutCp932Form_++ < kNamedWithoutForm) withoutCp932List_.push_back({c, line});
  }
}

// ---------------------------------------------------------------------------- lines

void InputCheck::watchHints(std::int32_t line, int index, const unsigned char* text, std::size_t length) {
  if (tabHint_) {
    if (std::memchr(text, '\t', length) != nullptr) lineHasTab_ = true;
    if (std::memchr(text, ',', length) != nullptr) lineHasComma_ = true;
  }
  if (line == 1) {
    ++headerFields_;
    if (length == 0 || hasDigit(text, length)) headerNoDigits_ = false;
    if (headerText_.size() < 60) {
      if (index > 0) headerText_ += static_cast<char>(settings_.delimiter);
      headerText_.append(reinterpret_cast<const char*>(text), std::min<std::size_t>(length, 60));
    }
  } else if (line == 2 && hasDigit(text, length)) {
    line2Digits_ = true;
  }
}

void InputCheck::hintsAtRecordEnd(std::int32_t line, int fields) {
  if (tabHint_ && !(fields == 1 && lastFieldLength_ == 0)) {  // empty lines say nothing
    if (fields > 1 || !lineHasTab_ || lineHasComma_) tabHint_ = false;
    if (tabHint_) ++tabLines_;
  }
  lineHasTab_ = lineHasComma_ = false;
  if (line == 1 && fields < 2) headerNoDigits_ = false;
  if (line == 2 && headerNoDigits_ && line2Digits_ && tally_.take(kindOf<HintHeader>)) report(1, -1, HintHeader{headerText_});
}

void InputCheck::recordEnd(std::int32_t line, int fields, bool quoteOpen, bool lineFeed) {
  scrubbed();
  if (!stopped_) ++records_;
  ++recordEnds_;
  lastLine_ = line;
  lastHadLineFeed_ = lineFeed;
  const bool empty = fields == 1 && lastFieldLength_ == 0;
  // A computed item the line does not reach is written from its value, not blank.
  bool blanks = false;
  for (int i = fields; i < table_->count; ++i) {
    if (plainItems_[static_cast<std::size_t>(i)].computed) continue;
    ++items_[static_cast<std::size_t>(i)].blank;
    blanks = true;
  }
  if (blanks && !empty) tally_.take(kindOf<ShortLine>);  // counted per item, never listed
  // A line of nothing but characters that stop the decoding is empty only as the check reads on.
  if (empty && line != decodingStopLine_ && tally_.take(kindOf<EmptyLine>)) report(line, -1, EmptyLine{});
  if (quoteOpen && tally_.take(kindOf<OpenQuote>)) report(line, -1, OpenQuote{static_cast<std::int64_t>(line) + 1});
  hintsAtRecordEnd(line, fields);
  if (showRecords_ > shown_ && !stopped_) showRecordEnd(line, fields);
  watch();
}

void InputCheck::error(const Finding& finding, std::uint64_t position) {
  scrubbed();
  // A character that stops the decoding is behind the scan, which goes on: the field reaches
  // its writer all the same. Any other error ends the field.
  const bool decoding = finding.message == &msg::kNoCodeForCharacter || finding.message == &msg::kInvalidUtf8;
  if (!decoding && !waitingReplaced_.empty()) releaseReplaced(-1);  // a first field that picks no layout
  if (!decoding) strayIndex_ = -1;
  if (finding.message == &msg::kInputReadFailed) readFailed_ = true;
  // The item of a line with too many fields is one past the table: the line says it all.
  const bool pastTable = finding.message == &msg::kTooManyFields || finding.item < 1 || finding.item > table_->count;
  Error stop{finding};
  stop.keepTexts();
  if (!stopped_) {
    stopped_ = true;
    firstStopDecodes_ = decoding;
    stopLine_ = static_cast<std::int32_t>(finding.line);
    recordsAtStop_ = records_;
    bytesAtStop_ = position;
    stop.recordsBefore = static_cast<std::int64_t>(records_);
    stop.bytesBefore = static_cast<std::int64_t>(bytesAtStop_);
    if (showRecords_ > shown_) {  // tavrenso writes no record after this one
      report_.recordsDone(shown_);
      shown_ = showRecords_;
      report_.release();
    }
  } else {
    stop.again = true;
  }
  const int index = pastTable ? -1 : finding.item - 1;
  if (finding.message == &msg::kNoLayoutForLine || finding.message == &msg::kComputedMismatch) {
    layoutError(finding, stop);
  } else if ((!decoding || !stop.again) && tally_.take(kindOf<Error>)) {
    // Each character that stops the decoding is a finding of its own kind: the first is
    // tavrenso's stop too.
    report(static_cast<std::int32_t>(finding.line), index, stop);
  }
  if (decoding) decodingStop(finding, index);
}

void InputCheck::decodingStop(const Finding& finding, int index) {
  const auto line = static_cast<std::int32_t>(finding.line);
  decodingStopLine_ = line;
  decodingStopped_ = true;
  if (finding.message == &msg::kNoCodeForCharacter) {
    if (tally_.take(kindOf<NoCp932Form>)) report(line, index, NoCp932Form{static_cast<char32_t>(finding.number)});
  } else if (tally_.take(kindOf<InvalidUtf8>)) {
    report(line, index, InvalidUtf8{numberAsBytes(finding.number)});
  }
}

void InputCheck::addDecoded(const Utf8Decoder& decoder) {
  decodedBom_ = decodedBom_ || decoder.droppedByteOrderMark();
  for (std::size_t n = 0; n < kCp932NeighbourCount; ++n) decodedNeighbours_[n] += decoder.neighbourCounts()[n];
}

void InputCheck::finish(TextReader& input, std::int32_t lineNumber, std::uint64_t position) {
  scrubbed();
  if (!waitingReplaced_.empty()) releaseReplaced(-1);
  if (!bomNoted_) reportDroppedBom();
  bytesAtEnd_ = position;
  if (showRecords_ > shown_) {
    report_.recordsDone(shown_);
    shown_ = showRecords_;
    report_.release();
  }
  bool ctrlZ = false;
  if (input.endedAtCtrlZ()) {
    const TextReader::Remainder rest = input.readRemainder();
    if (rest.bytes > 0 && tally_.take(kindOf<CtrlZ>)) {
      ctrlZ = true;
      report(lastHadLineFeed_ ? lineNumber : lastLine_, -1,
             CtrlZ{static_cast<std::int64_t>(rest.bytes),
                   static_cast<std::int64_t>(rest.lineFeeds + (rest.endsInLineFeed ? 0 : 1))});
    }
  }
  if (!ctrlZ && !lastHadLineFeed_ && tally_.take(kindOf<NoLineFeed>)) report(lastLine_, -1, NoLineFeed{});
  {
    const Utf8Decoder* decoder = input_->decoder();
    for (std::size_t n = 0; n < kCp932NeighbourCount; ++n) {
      const std::uint64_t count = decodedNeighbours_[n] + (decoder != nullptr ? decoder->neighbourCounts()[n] : 0);
      if (count == 0 || !tally_.take(kindOf<Neighbour>)) continue;
      const std::uint16_t code = kCp932Neighbours[n].code;
      std::string written;
      if (code >= 0x100) written += static_cast<char>(code >> 8);
      written += static_cast<char>(code & 0xFF);
      report(0, -1, Neighbour{kCp932Neighbours[n].codePoint, written, static_cast<std::int64_t>(count)});
    }
  }
  const bool utf8 = utf8Possible_ && utf8NonAscii_;
  const auto utf8Finding = [&] {
    if (!tally_.take(kindOf<Utf8>)) return;
    report(0, -1, Utf8{static_cast<std::int64_t>(withoutCp932Form_), bom_, withoutCp932List_, settings_.longOptions.replacement});
  };
  if (holding_ && utf8) {
    // Said first, and what it makes moot left out, in the counts too.
    std::vector<CheckFinding> held;
    held.swap(held_);
    holding_ = false;
    utf8Finding();
    for (const CheckFinding& f : held) {
      if (!describesMisreadBytes(f)) report_.finding(f);
    }
    for (int k = 0; k < kKinds; ++k) tally_.remove(static_cast<Kind>(k), misread_[static_cast<std::size_t>(k)]);
    // The cuts are counted by item of the one table; with layouts the summary keeps them.
    if (settings_.layouts.list.empty()) {
      std::array<ItemSummary, kMaxItems>& items = layouts_.front().items;
      for (std::size_t i = 0; i < items.size(); ++i) items[i].cuts -= misreadCuts_[i];
    }
    anyFinding_ = true;
  } else {
    if (holding_) releaseHeld();
    if (utf8) utf8Finding();
  }
  if (tabHint_ && tabLines_ > 0 && tally_.take(kindOf<HintTab>)) report(0, -1, HintTab{});
  if (!settings_.quoted && quotedLooking_ > 0 && tally_.take(kindOf<HintQuote>)) {
    report(0, -1, HintQuote{static_cast<std::int64_t>(quotedLooking_), quotedLine_, quotedItem_});
  }
}

// ---------------------------------------------------------------------------- --show

std::string InputCheck::written(int index, const unsigned char* text, std::size_t length) const {
  const ItemDef& def = table_->entries[static_cast<std::size_t>(index)];
  std::string bytes;
  TextWriter writer;
  writer.openMemory(&bytes, 4096);
  NoNotices notices;
  ConversionSink sink{writer, notices};
  unsigned char field[kFieldBufferSize + 1];
  std::memcpy(field, text, std::min(length, kFieldBufferSize));
  writeItem(def, index, settings_.upperCase, field, std::min(length, kMaxFieldLength), true, sink);
  writer.close();
  return bytes;
}

void InputCheck::show(int index, const unsigned char* text, std::size_t length) {
  ShownItem item;
  item.def = table_->entries[static_cast<std::size_t>(index)];
  item.tooWide = item.def.width > kShownWidthLimit;
  if (!item.tooWide) item.bytes = written(index, text, length);
  showing_.items.push_back(std::move(item));
}

void InputCheck::showBlank(int index) {
  ShownItem item;
  item.def = table_->entries[static_cast<std::size_t>(index)];
  item.tooWide = item.def.width > kShownWidthLimit;
  if (!item.tooWide) {
    TextWriter writer;
    writer.openMemory(&item.bytes, 4096);
    writeBlankItem(item.def, writer);
    writer.close();
  }
  showing_.items.push_back(std::move(item));
}

void InputCheck::showRecordEnd(std::int32_t line, int fields) {
  // A computed item past the line's fields is shown already, with the items before it.
  for (int i = std::max(fields, static_cast<int>(showing_.items.size())); i < table_->count; ++i) showBlank(i);
  showing_.layout = layout_;
  showing_.number = ++shown_;
  showing_.line = line;
  report_.record(showing_);
  showing_.items.clear();
  if (shown_ == showRecords_) {
    report_.recordsDone(shown_);
    report_.release();
  }
}

// ---------------------------------------------------------------------------- chunks

namespace {

// The stop a finding tells of, if it tells of one.
Error* stopOf(CheckFinding& f) {
  if (auto* error = std::get_if<Error>(&f.details)) return error;
  if (auto* none = std::get_if<NoLayout>(&f.details)) return &none->stop;
  if (auto* mismatch = std::get_if<ComputedMismatch>(&f.details)) return &mismatch->stop;
  return nullptr;
}

}  // namespace

// An X field's notices have all come by the chunk's end, and a dropped quote's field is in its
// line: the next line's first event would settle them so, before anything it finds.
bool InputCheck::endChunk() {
  scrubbed();
  strayIndex_ = -1;
  return waitingReplaced_.empty();
}

// What the chunk's check started from must be what this one stands at: past the first field
// and lines 1 and 2 (the chunk's lines are checked by the caller), no --show record still to
// come, no replaced character waiting for its layout, a TAB hint not in the middle of a line
// (a line that tavrenso stops at has no record end to reset it), and room for the chunk's
// findings among those held while the input may be UTF-8. A byte order mark is the data's
// first character, which only a chunk of line 1 holds, and the dropped mark is told before
// the first finding, in that chunk's check: so the input's check takes that chunk itself. A
// chunk's first stop that is a character stopping the decoding is no error of the input's
// when the input stopped before (merge leaves it out); the chunk's tally may then have left
// out an error that the input's lists.
bool InputCheck::canMerge(const InputCheck& chunk) const {
  const ChunkFindings& found = *chunk.chunk_;
  constexpr auto kError = static_cast<std::size_t>(kindOf<Error>);
  if (stopped_ && chunk.firstStopDecodes_ && chunk.tally_.counts()[kError] > tally_.max() &&
      tally_.counts()[kError] < tally_.max()) {
    return false;
  }
  return !found.overflowed && !chunk.decodedBom_ && !firstField_ && waitingReplaced_.empty() && !(showRecords_ > shown_ && !stopped_) &&
         !(tabHint_ && (lineHasTab_ || lineHasComma_)) &&
         !(holding_ && held_.size() + found.findings.size() + 1 > kHeldFindings);
}

void InputCheck::merge(InputCheck& chunk, std::uint64_t position) {
  scrubbed();
  strayIndex_ = -1;
  ChunkFindings& found = *chunk.chunk_;
  const bool wasStopped = stopped_;
  const bool wasHolding = holding_;
  const bool wasUtf8Possible = utf8Possible_;
  std::array<std::uint64_t, kKinds> listed{};
  for (std::size_t i = 0; i < found.findings.size(); ++i) {
    if (i == found.notUtf8At) {
      utf8Possible_ = false;
      if (holding_) releaseHeld();
    }
    CheckFinding& f = found.findings[i];
    // The chunk's first stop is tavrenso's only if no chunk before stopped it; a character that
    // stops the decoding is an error only as the first stop (error()).
    if (Error* stop = stopOf(f); stop != nullptr && !stop->again) {
      const Finding& t = stop->tavrenso;
      if (wasStopped && (t.message == &msg::kNoCodeForCharacter || t.message == &msg::kInvalidUtf8)) {
        ++listed[f.kind()];
        continue;
      }
      if (wasStopped) {
        stop->again = true;
        stop->recordsBefore = stop->bytesBefore = 0;
      } else {
        stop->recordsBefore += static_cast<std::int64_t>(records_);
        stop->bytesBefore += static_cast<std::int64_t>(position);
      }
    }
    ++listed[f.kind()];
    if (!tally_.take(f.kind())) continue;
    if (!bomNoted_) reportDroppedBom();
    listFinding(std::move(f));
  }
  if (found.notUtf8At == found.findings.size()) {
    utf8Possible_ = false;
    if (holding_) releaseHeld();
  }
  for (std::size_t k = 0; k < listed.size(); ++k) {
    tally_.add(static_cast<Kind>(k), chunk.tally_.counts()[k] - listed[k]);
  }
  if (wasHolding) {
    for (std::size_t k = 0; k < misread_.size(); ++k) misread_[k] += chunk.misread_[k];
    for (std::size_t i = 0; i < misreadCuts_.size(); ++i) misreadCuts_[i] += chunk.misreadCuts_[i];
  }
  if (wasUtf8Possible) {
    utf8NonAscii_ = utf8NonAscii_ || chunk.utf8NonAscii_;
    withoutCp932Form_ += chunk.withoutCp932Form_;
    for (const Utf8::Character& c : chunk.withoutCp932List_) {
      if (withoutCp932List_.size() < kNamedWithoutForm) withoutCp932List_.push_back(c);
    }
  }

  if (!wasStopped) {
    if (chunk.stopped_) {
      stopped_ = true;
      stopLine_ = chunk.stopLine_;
      recordsAtStop_ = records_ + chunk.recordsAtStop_;
      bytesAtStop_ = position + chunk.bytesAtStop_;
    }
    records_ += chunk.records_;
  }
  readFailed_ = readFailed_ || chunk.readFailed_;
  for (std::size_t n = 0; n < kCp932NeighbourCount; ++n) decodedNeighbours_[n] += chunk.decodedNeighbours_[n];
  if (chunk.decodingStopped_) {
    decodingStopped_ = true;
    decodingStopLine_ = chunk.decodingStopLine_;
  }

  std::uint64_t lines = chunk.noLayout_.lines;
  for (std::size_t l = 0; l < layouts_.size(); ++l) {
    const LayoutItems& from = chunk.layouts_[l];
    LayoutItems& to = layouts_[l];
    to.lines += from.lines;
    lines += from.lines;
    for (std::size_t i = 0; i < to.items.size(); ++i) {
      ItemSummary& item = to.items[i];
      const ItemSummary& add = from.items[i];
      item.fields += add.fields;
      item.blank += add.blank;
      item.cuts += add.cuts;
      item.longest = std::max(item.longest, add.longest);
      item.holds = std::max(item.holds, add.holds);
    }
  }
  noLayout_.lines += chunk.noLayout_.lines;
  if (!settings_.layouts.list.empty() && lines > 0) {  // the layout of the chunk's last line
    layout_ = chunk.layout_;
    layoutLine_ = chunk.layoutLine_;
    useLayout(layout_ < 0 ? noLayout_ : layouts_[static_cast<std::size_t>(layout_)]);
  }
  computedFilled_ += chunk.computedFilled_;
  computedGiven_ += chunk.computedGiven_;
  computedNotAsGiven_ += chunk.computedNotAsGiven_;

  if (chunk.recordEnds_ > 0) {
    lastLine_ = chunk.lastLine_;
    lastHadLineFeed_ = chunk.lastHadLineFeed_;
  }
  recordEnds_ += chunk.recordEnds_;
  lastFieldLength_ = chunk.lastFieldLength_;
  if (tabHint_) {
    tabHint_ = chunk.tabHint_;
    tabLines_ += chunk.tabLines_;
  }
  lineHasTab_ = chunk.lineHasTab_;
  lineHasComma_ = chunk.lineHasComma_;
  if (quotedLooking_ == 0 && chunk.quotedLooking_ > 0) {
    quotedLine_ = chunk.quotedLine_;
    quotedItem_ = chunk.quotedItem_;
  }
  quotedLooking_ += chunk.quotedLooking_;
  watch();
}

}  // namespace tavrenso::check
