// The check's report in its two forms.

#include "check/report.h"

#include "textio/console_line.h"
#include "codepage/cp932.h"
#include "setup/item_table.h"
#include "setup/item_types.h"

namespace tavrenso::check {

namespace {

constexpr const char* kGetaMark = "\x81\xac";  // 〓: stands for a byte that is no character

std::string number(std::int64_t n) { return std::to_string(n); }
std::string number(std::uint64_t n) { return std::to_string(n); }

// A count with its noun in English; the number alone in Japanese, whose texts carry the counter.
std::string counted(std::int64_t n, const txt::Noun& noun, bool ja) {
  if (ja) return number(n);
  return number(n) + " " + (n == 1 ? noun.one : noun.many);
}
std::string counted(std::uint64_t n, const txt::Noun& noun, bool ja) { return counted(static_cast<std::int64_t>(n), noun, ja); }

constexpr char kHexDigits[] = "0123456789abcdef";

std::string hexByte(unsigned char b) { return {kHexDigits[b >> 4], kHexDigits[b & 15]}; }

std::string hexBytes(const std::string& bytes) {
  std::string out;
  for (const char byte : bytes) {
    if (!out.empty()) out += ' ';
    out += hexByte(static_cast<unsigned char>(byte));
  }
  return out;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string letter(const ItemDef& def) {
  if (def.type >= 0x21 && def.type <= 0x7E) return std::string(1, static_cast<char>(def.type));
  return readable(std::string(1, static_cast<char>(def.type)));
}

// A field of the data as the report shows it between quotes.
std::string quoted(const std::string& cp932) { return readable(cp932); }

}  // namespace

std::string readable(const std::string& cp932) {
  std::string out;
  const auto* text = reinterpret_cast<const unsigned char*>(cp932.data());
  for (std::size_t i = 0; i < cp932.size();) {
    const unsigned char b = text[i];
    if (b < 0x20 || b == 0x7F) {
      if (b == '\t') {
        out += "\\t";
      } else if (b == '\n') {
        out += "\\n";
      } else {
        out += "\\x" + hexByte(b);
      }
      ++i;
      continue;
    }
    char32_t c = 0;
    i += decodeCp932(text + i, cp932.size() - i, c);
    appendUtf8(out, c);
  }
  return out;
}

std::string nameText(const char* name) {
  std::string bytes(name);
  bool nonAscii = false;
  if (isUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nonAscii)) return bytes;
  return readable(bytes);
}

std::string tavrensoMessage(const Finding& finding) {
  if (finding.message == nullptr) return {};
  std::string text;
  TextWriter writer;
  writer.openMemory(&text, 0);
  writer.setMessageForm(MessageForm::Utf8);
  writeFinding(writer, finding);
  writer.close();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string describe(const CheckFinding& f, bool ja) {
  const std::string item = number(static_cast<std::int64_t>(f.item));
  const std::string width = number(static_cast<std::int64_t>(f.def.width));
  const auto n = [&](int k) { return number(f.numbers[k]); };
  switch (f.kind) {
    case Kind::WidthZero: {
      static constexpr const Text* kReasons[] = {&txt::kBlankBeforeComma, &txt::kNoComma, &txt::kNoDigits,
                                                 &txt::kWrittenZero};
      return fill(txt::kWidthZero, ja, {item, fill(*kReasons[f.variant], ja)});
    }
    case Kind::WidthNegative: return fill(txt::kWidthNegative, ja, {item, width});
    case Kind::WidthOdd: return fill(txt::kWidthOdd, ja, {item, width});
    case Kind::WidthNotAsWritten:
      if (f.variant == 0) return fill(txt::kWidthTrailing, ja, {item, width, quoted(f.text2)});
      return fill(txt::kWidthWraps, ja,
                  {item, width, f.numbers[0] > 0 ? fill(txt::kManyDigits, ja, {n(0)}) : f.text2});
    case Kind::TooManyItems: return fill(txt::kTooManyItems, ja, {tavrensoMessage(f.tavrenso)});
    case Kind::BadType:
      if (f.variant == 1) return fill(txt::kEmptyItemLine, ja, {item, tavrensoMessage(f.tavrenso)});
      return fill(txt::kBadType, ja, {item, letter(f.def), tavrensoMessage(f.tavrenso)});
    case Kind::DefinitionStops: return fill(txt::kDefinitionStops, ja, {tavrensoMessage(f.tavrenso)});
    case Kind::NoItems: return fill(txt::kNoItems, ja);
    case Kind::Cut:
      if (f.variant == 0) return fill(txt::kCut, ja, {counted(f.numbers[0], txt::kBytes, ja), n(2), quoted(f.text)});
      return fill(txt::kCutConverted, ja,
                  {counted(f.numbers[0], txt::kBytes, ja), n(2), quoted(f.text),
                   fill(f.variant == 1 ? txt::kFullWidth : txt::kHalfWidth, ja)});
    case Kind::CutSplit:
      return fill(txt::kCutSplit, ja, {counted(f.numbers[0], txt::kBytes, ja), n(2), quoted(f.text3), quoted(f.text)});
    case Kind::NumberCut:
      return fill(txt::kNumberCut, ja, {quoted(f.text2), counted(f.numbers[2], txt::kBytes, ja), quoted(f.text)});
    case Kind::Scrub: {
      std::string characters;
      const auto* bytes = reinterpret_cast<const unsigned char*>(f.text.data());
      for (std::size_t i = 0; i + 1 < f.text.size(); i += 2) {
        if (!characters.empty()) characters += ja ? "、" : ", ";
        characters += readable(std::string(reinterpret_cast<const char*>(bytes + i), 2));
      }
      return fill(txt::kScrub, ja, {n(0), characters});
    }
    case Kind::Nul: return fill(txt::kNul, ja, {n(0), counted(f.numbers[1], txt::kBytes, ja)});
    case Kind::Error:
      if (f.variant == 0) {
        return fill(txt::kStopsHere, ja,
                    {tavrensoMessage(f.tavrenso), counted(f.numbers[0], txt::kRecords, ja), counted(f.numbers[1], txt::kBytes, ja)});
      }
      return fill(txt::kStopsHereToo, ja, {tavrensoMessage(f.tavrenso)});
    case Kind::ShortLine: return {};  // counted, never listed
    case Kind::NoLineFeed: return fill(txt::kNoLineFeed, ja);
    case Kind::Bom: return fill(txt::kBom, ja);
    case Kind::NotShiftJis: {
      static constexpr const Text* kWordings[] = {&txt::kNotCharacter, &txt::kNoTrail, &txt::kUnassigned};
      const std::string more = f.numbers[1] > 0 ? fill(txt::kMoreInField, ja, {n(1)}) : std::string();
      return fill(*kWordings[f.variant], ja, {n(0), hexBytes(f.text), more});
    }
    case Kind::Utf8: {
      const std::string bom = f.numbers[1] != 0 ? fill(txt::kUtf8Bom, ja) : std::string();
      const std::string forms = f.numbers[0] == 0 ? fill(txt::kUtf8AllFit, ja)
                                                  : fill(txt::kUtf8NoForm, ja, {n(0), f.text});
      return fill(txt::kUtf8, ja, {nameText(f.text2.c_str()), bom, forms});
    }
    case Kind::OpenQuote: return fill(txt::kOpenQuote, ja, {n(0)});
    case Kind::CtrlZ: return fill(txt::kCtrlZ, ja, {counted(f.numbers[0], txt::kBytes, ja), counted(f.numbers[1], txt::kLines, ja)});
    case Kind::EmptyLine: return fill(txt::kEmptyLine, ja);
    case Kind::NotANumber:
      return fill(itemTypeOf(f.def.type)->signedNumber ? txt::kNotSignedDigits : txt::kNotDigits, ja,
                  {quoted(f.text), quoted(f.text2)});
    case Kind::HintTab: return fill(txt::kHintTab, ja);
    case Kind::HintQuote: return fill(txt::kHintQuote, ja, {n(0), n(1), n(2)});
    case Kind::HintHeader: return fill(txt::kHintHeader, ja, {quoted(f.text)});
  }
  return {};
}

// ---------------------------------------------------------------------------- shared

void writeInForm(TextWriter& out, MessageForm form, const std::string& utf8) {
  if (form == MessageForm::Console && out.handle() != kNoFile) {
    out.flush();  // the console line goes out after what was written before it
    std::u16string line;
    std::size_t start = 0;
    for (std::size_t lf; (lf = utf8.find('\n', start)) != std::string::npos; start = lf + 1) {
      appendUtf8AsUtf16(line, std::string_view(utf8).substr(start, lf - start));
      line += u"\r\n";
    }
    appendUtf8AsUtf16(line, std::string_view(utf8).substr(start));
    writeConsole(out.handle(), line);
    return;
  }
  const std::string text = form == MessageForm::ShiftJis ? utf8ToCp932(utf8, kGetaMark) : utf8;
  std::size_t start = 0;
  for (std::size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
    out.writeText(reinterpret_cast<const unsigned char*>(text.data() + start), lf - start);
    out.writeByte('\n');
  }
  out.writeText(reinterpret_cast<const unsigned char*>(text.data() + start), text.size() - start);
}

void Report::write(const std::string& utf8) {
  if (holding_) {
    held_ += utf8;
  } else {
    writeInForm(out_, encoding(), utf8);
  }
}

void Report::writeRecordText(const std::string& utf8) { writeInForm(out_, encoding(), utf8); }

void Report::release() {
  holding_ = false;
  std::string held;
  held.swap(held_);
  write(held);
}

// ---------------------------------------------------------------------------- text

void TextReport::layout(const char* definitionName, const std::vector<LayoutRow>& rows, std::int64_t recordLength) {
  const bool ja = form().japanese;
  const std::string name = nameText(definitionName);
  write(fill(txt::kLayoutHead, ja,
             {name, counted(static_cast<std::int64_t>(rows.size()), txt::kItems, ja), counted(recordLength, txt::kBytes, ja),
              number(recordLength - kCrLfLength)}));
  if (rows.empty()) return;
  write(fill(txt::kLayoutColumns, ja));
  int item = 0;
  for (const LayoutRow& row : rows) {
    std::string line = rightAligned(number(static_cast<std::int64_t>(++item)), 8) + rightAligned(letter(row.def), 8) +
                       rightAligned(number(static_cast<std::int64_t>(row.def.width)), 8);
    line += row.start == 0 ? rightAligned("-", 8) + rightAligned("-", 8)
                           : rightAligned(number(row.start), 8) + rightAligned(number(row.end), 8);
    write(line + rightAligned(number(static_cast<std::int64_t>(row.line)), 8) + "\n");
  }
  write("   CR LF" + std::string(16, ' ') + rightAligned(number(recordLength - 1), 8) +
        rightAligned(number(recordLength), 8) + "\n");
}

void TextReport::beginDefinition() { write(fill(txt::kDefinitionHead, form().japanese)); }

void TextReport::definitionDone(bool anyFinding) {
  if (!anyFinding) write(fill(txt::kNone, form().japanese));
}

void TextReport::noInput(bool definitionStops) {
  write(fill(definitionStops ? txt::kInputNotChecked : txt::kNoInput, form().japanese));
}

void TextReport::beginRecords(std::uint64_t count) {
  writeRecordText(fill(txt::kRecordsHead, form().japanese, {number(count)}));
}

void TextReport::record(const ShownRecord& record) {
  const bool ja = form().japanese;
  std::string text = fill(txt::kRecord, ja, {number(record.number), number(static_cast<std::int64_t>(record.line))});
  int item = 0;
  for (const ShownItem& shown : record.items) {
    const std::string numberText = rightAligned(number(static_cast<std::int64_t>(++item)), 3);
    const std::string def = letter(shown.def) + "," + number(static_cast<std::int64_t>(shown.def.width));
    const std::string padded = def.size() < 6 ? def + std::string(6 - def.size(), ' ') : def;
    if (shown.tooWide) {
      text += fill(txt::kShownItemTooWide, ja, {numberText, padded, number(static_cast<std::int64_t>(shown.def.width))});
      continue;
    }
    std::string bytes = readable(shown.bytes);
    for (std::size_t at; (at = bytes.find("\xe3\x80\x80")) != std::string::npos;) {  // 　 to □
      bytes.replace(at, 3, "\xe2\x96\xa1");
    }
    text += fill(txt::kShownItem, ja, {numberText, padded, bytes});
  }
  writeRecordText(text);
}

void TextReport::recordsDone(std::uint64_t shown) {
  if (shown == 0) writeRecordText(fill(txt::kNoRecords, form().japanese));
}

void TextReport::beginInput(const char* inputName, const Settings& settings) {
  std::string options;
  if (settings.delimiter == '\t') options += 't';
  if (settings.quoted) options += 'q';
  if (settings.upperCase) options += 'u';
  write(fill(txt::kInputHead, form().japanese, {nameText(inputName), options.empty() ? "" : ", -" + options}));
}

void TextReport::finding(const CheckFinding& f) {
  const bool ja = form().japanese;
  std::string where;
  if (info(f.kind).section == Section::Definition) {
    std::string line = f.text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    where = f.line == 0 ? fill(txt::kAtInput, ja)
                        : fill(txt::kAtDefinitionLine, ja, {number(static_cast<std::int64_t>(f.line)), readable(line)});
  } else if (f.item > 0) {
    where = fill(txt::kAtLineItem, ja,
                 {number(static_cast<std::int64_t>(f.line)), number(static_cast<std::int64_t>(f.item)), letter(f.def),
                  number(static_cast<std::int64_t>(f.def.width))});
  } else if (f.line > 0) {
    where = fill(txt::kAtLine, ja, {number(static_cast<std::int64_t>(f.line))});
  } else {
    where = fill(txt::kAtInput, ja);
  }
  write(where + describe(f, ja));
}

void TextReport::inputDone(bool anyFinding) {
  if (!anyFinding) write(fill(txt::kNone, form().japanese));
}

namespace {

// The counts of each kind found; in a verdict only of those that change data, and plain.
std::string countsText(const Summary& s, bool ja, bool changesOnly) {
  std::string text;
  for (int k = 0; k < kKinds; ++k) {
    const std::uint64_t count = s.counts[static_cast<std::size_t>(k)];
    const KindInfo& kind = kKindInfo[static_cast<std::size_t>(k)];
    if (count == 0 || (changesOnly && !kind.changesData)) continue;
    if (!text.empty()) text += ja ? "、" : ", ";
    const std::string label = fill(kind.label, ja);
    const bool listedAll = changesOnly || s.max == 0 || count <= s.max || static_cast<Kind>(k) == Kind::ShortLine;
    text += listedAll ? fill(txt::kCount, ja, {label, number(count)})
                      : fill(txt::kCountListed, ja, {label, number(count), number(s.max)});
  }
  return text;
}

std::string verdict(const Summary& s, bool ja) {
  if (s.definitionStops) return fill(txt::kVerdictDefinitionStops, ja);
  if (!s.inputChecked) {
    return changesData(s.counts) ? fill(txt::kVerdictDefinitionChanges, ja, {countsText(s, ja, true)})
                          : fill(txt::kVerdictDefinitionClean, ja);
  }
  if (s.stops) {
    return s.stopLine != 0 ? fill(txt::kVerdictStops, ja, {number(static_cast<std::int64_t>(s.stopLine))})
                           : fill(txt::kVerdictFails, ja);
  }
  return changesData(s.counts) ? fill(txt::kVerdictChanges, ja, {countsText(s, ja, true)}) : fill(txt::kVerdictClean, ja);
}

}  // namespace

void TextReport::summary(const Summary& s) {
  const bool ja = form().japanese;
  write(fill(txt::kSummaryHead, ja));
  if (s.inputChecked && s.table->count > 0) {
    write(fill(txt::kSummaryColumns, ja));
    for (int i = 0; i < s.table->count; ++i) {
      const ItemDef& def = s.table->entries[static_cast<std::size_t>(i)];
      const ItemSummary& item = (*s.items)[static_cast<std::size_t>(i)];
      write(rightAligned(number(static_cast<std::int64_t>(i) + 1), 8) + rightAligned(letter(def), 8) +
            rightAligned(number(static_cast<std::int64_t>(def.width)), 8) + rightAligned(number(item.fields), 8) +
            rightAligned(number(item.longest), 8) + rightAligned(number(item.holds), 8) +
            rightAligned(number(item.blank), 8) + rightAligned(number(item.cuts), 8) + "\n");
    }
  }
  const std::string counts = countsText(s, ja, false);
  write(counts.empty() ? fill(txt::kCountsNone, ja) : fill(txt::kCounts, ja, {counts}));
  if (s.counts[static_cast<std::size_t>(Kind::ShortLine)] > 0) {
    write(fill(txt::kShortLines, ja, {number(s.counts[static_cast<std::size_t>(Kind::ShortLine)])}));
  }
  if (s.inputChecked) {
    const std::string records = counted(s.records, txt::kRecords, ja);
    const std::string bytes = counted(s.outputBytes, txt::kBytes, ja);
    if (!s.stops) {
      write(fill(txt::kWrites, ja, {records, bytes}));
    } else if (s.stopLine != 0) {
      write(fill(txt::kWritesThenStops, ja, {records, bytes, number(static_cast<std::int64_t>(s.stopLine))}));
    } else {
      write(fill(txt::kWritesThenFails, ja, {records, bytes}));
    }
  }
  write(verdict(s, ja));
}

// ---------------------------------------------------------------------------- JSON

namespace {

std::string jsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00" + hexByte(c);
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Bytes of the data twice: decoded, each byte that is no character as U+FFFD, and as hex.
std::string jsonData(const char* key, const std::string& cp932) {
  const std::string decoded = cp932ToUtf8(reinterpret_cast<const unsigned char*>(cp932.data()), cp932.size());
  return ",\"" + std::string(key) + "\":" + jsonString(decoded) + ",\"" + key + "-hex\":" + jsonString(hexBytes(cp932));
}

std::string jsonNumber(const char* key, std::int64_t n) { return ",\"" + std::string(key) + "\":" + number(n); }

// What text, text2 and text3 hold for each kind, by the names JSON gives them.
struct DataKeys {
  const char* text;
  const char* text2;
  const char* text3;
};

DataKeys dataKeys(Kind kind) {
  switch (info(kind).section) {
    case Section::Definition: return {"definition-line", "written", nullptr};
    default: break;
  }
  switch (kind) {
    case Kind::Cut: return {"lost", "field", nullptr};
    case Kind::CutSplit: return {"lost", "field", "split"};
    case Kind::NumberCut: return {"written", "field", nullptr};
    case Kind::Scrub: return {"characters", "field", nullptr};
    case Kind::Nul: return {"field", nullptr, nullptr};
    case Kind::NotShiftJis: return {"bytes", "field", nullptr};
    case Kind::NotANumber: return {"field", "written", nullptr};
    case Kind::HintHeader: return {"line-text", nullptr, nullptr};
    default: return {nullptr, nullptr, nullptr};
  }
}

// Each kind's numbers by name.
struct NumberKeys {
  const char* keys[3];
};

NumberKeys numberKeys(Kind kind) {
  switch (kind) {
    case Kind::Cut:
    case Kind::CutSplit:
    case Kind::NumberCut: return {{"bytes", "field-bytes", "kept-bytes"}};
    case Kind::Scrub: return {{"count", nullptr, nullptr}};
    case Kind::Nul: return {{"at-byte", "dropped-bytes", nullptr}};
    case Kind::Error: return {{"records-before", "bytes-before", nullptr}};
    case Kind::NotShiftJis: return {{"at-byte", "more-in-field", nullptr}};
    case Kind::Utf8: return {{"without-cp932-form", "byte-order-mark", nullptr}};
    case Kind::OpenQuote: return {{"next-line", nullptr, nullptr}};
    case Kind::CtrlZ: return {{"bytes-after", "lines-after", nullptr}};
    case Kind::HintQuote: return {{"count", "first-line", "first-item"}};
    case Kind::WidthNotAsWritten: return {{"digits", nullptr, nullptr}};
    default: return {{nullptr, nullptr, nullptr}};
  }
}

const char* sectionName(Section section) {
  switch (section) {
    case Section::Definition: return "definition";
    case Section::Input: return "input";
    case Section::Trap: return "trap";
    case Section::Hint: return "hint";
  }
  return "";
}

std::string jsonLetter(const ItemDef& def) {
  return cp932ToUtf8(&def.type, 1);
}

}  // namespace

void JsonReport::layout(const char*, const std::vector<LayoutRow>& rows, std::int64_t) {
  int item = 0;
  for (const LayoutRow& row : rows) {
    std::string line = "{\"type\":\"item\"" + jsonNumber("item", ++item) + ",\"letter\":" + jsonString(jsonLetter(row.def)) +
                       jsonNumber("width", row.def.width);
    if (row.start == 0) {
      line += ",\"start\":null,\"end\":null";
    } else {
      line += jsonNumber("start", row.start) + jsonNumber("end", row.end);
    }
    write(line + jsonNumber("definition-line", row.line) + "}\n");
  }
}

void JsonReport::record(const ShownRecord& record) {
  std::string line = "{\"type\":\"record\"" + jsonNumber("record", static_cast<std::int64_t>(record.number)) +
                     jsonNumber("line", record.line) + ",\"items\":[";
  int item = 0;
  for (const ShownItem& shown : record.items) {
    if (item > 0) line += ",";
    line += "{\"item\":" + number(static_cast<std::int64_t>(++item));
    line += shown.tooWide ? jsonNumber("bytes", shown.def.width) : jsonData("text", shown.bytes);
    line += "}";
  }
  writeRecordText(line + "]}\n");
}

void JsonReport::finding(const CheckFinding& f) {
  const KindInfo& kind = info(f.kind);
  std::string line = "{\"type\":\"finding\",\"kind\":" + jsonString(kind.name) +
                     ",\"section\":" + jsonString(sectionName(kind.section)) +
                     ",\"changes-data\":" + (kind.changesData ? "true" : "false");
  if (f.line != 0) line += jsonNumber("line", f.line);
  if (f.item != 0) {
    line += jsonNumber("item", f.item) + ",\"letter\":" + jsonString(jsonLetter(f.def)) + jsonNumber("width", f.def.width);
  }
  std::string message = describe(f, false);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  line += ",\"message\":" + jsonString(message);
  if (f.tavrenso) line += ",\"tavrenso\":" + jsonString(tavrensoMessage(f.tavrenso));
  const DataKeys data = dataKeys(f.kind);
  if (f.kind == Kind::Utf8) {
    line += ",\"characters\":" + jsonString(f.text);  // already UTF-8: taken from UTF-8 data
  } else {
    if (data.text != nullptr) line += jsonData(data.text, f.text);
    if (data.text2 != nullptr && !f.text2.empty()) line += jsonData(data.text2, f.text2);
    if (data.text3 != nullptr && !f.text3.empty()) line += jsonData(data.text3, f.text3);
  }
  const NumberKeys numbers = numberKeys(f.kind);
  for (int k = 0; k < 3; ++k) {
    if (numbers.keys[k] != nullptr) line += jsonNumber(numbers.keys[k], f.numbers[k]);
  }
  write(line + "}\n");
}

void JsonReport::summary(const Summary& s) {
  std::string line = "{\"type\":\"summary\"" + jsonNumber("record-length", s.recordLength) + ",\"items\":[";
  if (s.inputChecked) {
    for (int i = 0; i < s.table->count; ++i) {
      const ItemDef& def = s.table->entries[static_cast<std::size_t>(i)];
      const ItemSummary& item = (*s.items)[static_cast<std::size_t>(i)];
      if (i > 0) line += ",";
      line += "{\"item\":" + number(static_cast<std::int64_t>(i) + 1) + ",\"letter\":" + jsonString(jsonLetter(def)) +
              jsonNumber("width", def.width) + jsonNumber("fields", static_cast<std::int64_t>(item.fields)) +
              jsonNumber("longest", static_cast<std::int64_t>(item.longest)) +
              jsonNumber("holds", static_cast<std::int64_t>(item.holds)) +
              jsonNumber("blank", static_cast<std::int64_t>(item.blank)) +
              jsonNumber("cut", static_cast<std::int64_t>(item.cuts)) + "}";
    }
  }
  line += "],\"counts\":{";
  bool first = true;
  for (int k = 0; k < kKinds; ++k) {
    const std::uint64_t count = s.counts[static_cast<std::size_t>(k)];
    if (count == 0) continue;
    if (!first) line += ",";
    line += jsonString(kKindInfo[static_cast<std::size_t>(k)].name) + ":" + number(count);
    first = false;
  }
  line += "}";
  line += ",\"input-checked\":" + std::string(s.inputChecked ? "true" : "false");
  if (s.inputChecked || s.definitionStops) {
    line += jsonNumber("records", static_cast<std::int64_t>(s.records)) +
            jsonNumber("output-bytes", static_cast<std::int64_t>(s.outputBytes)) +
            jsonNumber("tavrenso-status", s.stops || s.definitionStops ? 1 : 0);
  }
  if (s.stops && s.stopLine != 0) line += jsonNumber("stop-line", s.stopLine);
  std::string text = verdict(s, false);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  line += jsonNumber("status", s.status) + ",\"verdict\":" + jsonString(text) + "}\n";
  write(line);
}

}  // namespace tavrenso::check
