// The check's report in its two forms.

#include "check/report.h"

#include <variant>

#include "codepage/cp932.h"
#include "textio/console_line.h"
#include "setup/item_table.h"

namespace tavrenso::check {

namespace {

constexpr const char* kGetaMark = "\x81\xac";  // 〓: stands for a byte that is no character

// Pads on the left to width bytes. Text that fills or passes the width still gets one space, so
// neighbouring columns never run together: with width 8, "1234567" becomes " 1234567" and
// "12345678" becomes " 12345678", nine bytes.
std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

// A definition line without its line end.
std::string withoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

// The wording belongs to the details held in the finding: every alternative of that variant has to
// offer describe(f, ja), and json(keys) for the JSON form, or the visits do not compile.
std::string describe(const CheckFinding& f, bool ja) {
  return std::visit([&](const auto& details) { return details.describe(f, ja); }, f.details);
}

// ---------------------------------------------------------------------------- shared

void writeInForm(TextWriter& out, MessageForm form, const std::string& utf8) {
  // The console is written to directly only when the writer has a handle. Console form without one
  // falls through to the byte path below and goes out as UTF-8, since only ShiftJis is converted
  // there.
  if (form == MessageForm::Console && out.handle() != kNoFile) {
    out.flush();  // the console line goes out after what was written before it
    std::u16string line;
    std::size_t start = 0;
    // Each line feed becomes CR LF, and what follows the last one is added after the loop without
    // a line end: "a\nb" gives "a\r\nb". Cutting at a line feed cannot split a character, as no
    // UTF-8 sequence of several bytes contains that byte. The whole text is gathered first and
    // goes out in one call.
    for (std::size_t lf; (lf = utf8.find('\n', start)) != std::string::npos; start = lf + 1) {
      appendUtf8AsUtf16(line, std::string_view(utf8).substr(start, lf - start));
      line += u"\r\n";
    }
    appendUtf8AsUtf16(line, std::string_view(utf8).substr(start));
    writeConsole(out.handle(), line);
    return;
  }
  // Converted as a whole before it is cut into lines. That is sound for CP932 too: the second byte
  // of a two-byte character is never a line feed.
  const std::string text = form == MessageForm::ShiftJis ? utf8ToCp932(utf8, kGetaMark) : utf8;
  std::size_t start = 0;
  for (std::size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
    // The text of a line and its line feed go to the writer by separate calls; an empty line makes
    // a writeText of length 0.
    out.writeText(reinterpret_cast<const unsigned char*>(text.data() + start), lf - start);
    out.writeByte('\n');
  }
  out.writeText(reinterpret_cast<const unsigned char*>(text.data() + start), text.size() - start);
}

// While the report is holding, text collects in held_ as UTF-8, and is put into the output's form
// only when release() sends it through here again.
void Report::write(const std::string& utf8) {
  if (holding_) {
    held_ += utf8;
  } else {
    writeInForm(out_, encoding(), utf8);
  }
}

// Goes past the hold: records shown while other text is held come out ahead of that text. Whatever
// must stay in order with the records has to be written this way as well.
void Report::writeRecordText(const std::string& utf8) { writeInForm(out_, encoding(), utf8); }

std::string Report::layoutName(int index) const {
  // An index below zero (no layout) or past the known names gives an empty string, so callers that
  // need a name test the index themselves.
  if (index < 0 || static_cast<std::size_t>(index) >= layoutNames_.size()) return {};
  return readable(layoutNames_[static_cast<std::size_t>(index)]);
}

void Report::release() {
  // Cleared before the write below, which would otherwise put the text straight back into held_.
  // The swap leaves held_ empty, so a second release repeats nothing.
  holding_ = false;
  std::string held;
  held.swap(held_);
  write(held);
}

// ---------------------------------------------------------------------------- text

void TextReport::layout(const char* definitionName, const std::vector<LayoutRow>& rows, std::int64_t recordLength,
                        int layout) {
  const bool ja = form().japanese;
  const std::string name = nameText(definitionName);
  const std::string items = counted(static_cast<std::int64_t>(rows.size()), noun::kItems, ja);
  const std::string length = counted(recordLength, noun::kBytes, ja);
  const LineEnd& end = lineEnd();
  // recordLength includes the line end, so the items' share is what remains: a record of 82 bytes
  // with a line end of 2 shows "80 + " and the line end's name.
  const std::string parts =
      end.length == 0 ? fill(txt::kNoLineEnd, ja) : number(recordLength - end.length) + " + " + end.name;
  // A layout below zero means the definition's rows have no layout to name, and the head without a
  // layout name is used.
  write(layout < 0 ? fill(txt::kLayoutHead, ja, {name, items, length, parts})
                   : fill(txt::kNamedLayoutHead, ja, {layoutName(layout), name, items, length, parts}));
  // Without rows the head stands alone: no column titles, and no row for the line end either.
  if (rows.empty()) return;
  write(fill(txt::kLayoutColumns, ja));
  int item = 0;
  for (const LayoutRow& row : rows) {
    // Six columns of 8: item number counted from 1, letter, width, start, end and definition line.
    // The line end's row below counts on these widths.
    std::string line = rightAligned(number(static_cast<std::int64_t>(++item)), 8) + rightAligned(letter(row.def), 8) +
                       rightAligned(number(static_cast<std::int64_t>(row.def.width)), 8);
    // Positions count from 1, so a start of 0 marks a row without a position; it gets dashes in
    // both columns.
    line += row.start == 0 ? rightAligned("-", 8) + rightAligned("-", 8)
                           : rightAligned(number(row.start), 8) + rightAligned(number(row.end), 8);
    line += rightAligned(number(static_cast<std::int64_t>(row.line)), 8);
    if (!row.computes.empty()) line += "  " + readable(row.computes);
    write(line + "\n");
  }
  if (end.length == 0) return;
  // The line end's name stands in the item column, and 16 spaces fill the letter and width columns
  // so that its positions fall under start and end. A record of 82 bytes with a line end of 2
  // shows 81 and 82.
  write(rightAligned(end.name, 8) + std::string(16, ' ') + rightAligned(number(recordLength - end.length + 1), 8) +
        rightAligned(number(recordLength), 8) + "\n");
}

void TextReport::beginDefinition() { write(fill(txt::kDefinitionHead, form().japanese)); }

void TextReport::definitionDone(bool anyFinding) {
  if (!anyFinding) write(fill(txt::kNone, form().japanese));
}

void TextReport::noInput(bool definitionStops) {
  write(fill(definitionStops ? txt::kInputNotChecked : txt::kNoInput, form().japanese));
}

// The head takes the same way out as the records under it; through write() it could be held back
// while they are already out.
void TextReport::beginRecords(std::uint64_t count) {
  writeRecordText(fill(txt::kRecordsHead, form().japanese, {number(count)}));
}

void TextReport::record(const ShownRecord& record) {
  const bool ja = form().japanese;
  const std::string recordNumber = number(record.number);
  const std::string line = number(static_cast<std::int64_t>(record.line));
  // The layout is named only if the definition has layouts and the record was taken by one; a
  // layout below zero falls back to the plain heading.
  std::string text = hasLayouts() && record.layout >= 0
                         ? fill(txt::kRecordInLayout, ja, {recordNumber, line, layoutName(record.layout)})
                         : fill(txt::kRecord, ja, {recordNumber, line});
  int item = 0;
  for (const ShownItem& shown : record.items) {
    const std::string numberText = rightAligned(number(static_cast<std::int64_t>(++item)), 3);
    const std::string def = letter(shown.def) + "," + number(static_cast<std::int64_t>(shown.def.width));
    // Letter and width are filled up to 6 bytes so that the contents line up: "X,10" gets two
    // spaces, "X,1000" none.
    const std::string padded = def.size() < 6 ? def + std::string(6 - def.size(), ' ') : def;
    // For an item too wide to show, only its width is given and its bytes are left out.
    if (shown.tooWide) {
      text += fill(txt::kShownItemTooWide, ja, {numberText, padded, number(static_cast<std::int64_t>(shown.def.width))});
      continue;
    }
    std::string bytes = readable(shown.bytes);
    // Makes wide spaces visible. The search starts over from the front each time, and ends because
    // the replacement never contains the bytes sought.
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

// Rebuilds the settings as the options that stand for them. The first option brings the comma: tab
// and quotes with a header give ", -tq --header", a header alone gives ", --header".
void TextReport::beginInput(const char* inputName, const Settings& settings) {
  std::string letters;
  if (settings.delimiter == '\t') letters += 't';
  if (settings.quoted) letters += 'q';
  if (settings.upperCase) letters += 'u';
  std::string options = letters.empty() ? "" : ", -" + letters;
  if (settings.longOptions.header) options += options.empty() ? ", --header" : " --header";
  if (settings.longOptions.cellBreaks) options += options.empty() ? ", --cell-breaks" : " --cell-breaks";
  if (settings.longOptions.fromUtf8) options += options.empty() ? ", --from utf-8" : " --from utf-8";
  // Named only together with --from, so options already holds something here and no comma is
  // needed. The replacement itself is not shown.
  if (settings.longOptions.fromUtf8 && !settings.longOptions.replacement.empty()) options += " --replace";
  write(fill(txt::kInputHead, form().japanese, {nameText(inputName), options}));
}

void TextReport::finding(const CheckFinding& f) {
  const bool ja = form().japanese;
  std::string where;
  // The place is chosen from the most exact to the least: a definition line, an item in a layout,
  // an item, a line, the input as a whole. Zero in f.line or f.item means that part is not known,
  // and a definition finding without a line uses the same words as one about the whole input.
  if (info(f.kind()).section == Section::Definition) {
    where = f.line == 0 ? fill(txt::kAtInput, ja)
                        : fill(txt::kAtDefinitionLine, ja,
                               {number(static_cast<std::int64_t>(f.line)), readable(withoutLineEnd(f.definitionText))});
  } else if (f.item > 0 && hasLayouts() && f.layout >= 0) {
    where = fill(txt::kAtLineLayoutItem, ja,
                 {number(static_cast<std::int64_t>(f.line)), layoutName(f.layout), number(static_cast<std::int64_t>(f.item)),
                  letter(f.def), number(static_cast<std::int64_t>(f.def.width))});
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
    // A kind never found is left out, so the text is empty when nothing was counted; summary()
    // relies on that to choose its wording.
    if (count == 0 || (changesOnly && !kind.changesData)) continue;
    if (!text.empty()) text += ja ? "、" : ", ";
    const std::string label = fill(kind.label, ja);
    // Tells whether the plain count will do. With max 100, a count of 120 names both numbers, as
    // only some findings were listed; 100 or fewer names the count alone. A max of 0 sets no
    // limit, and ShortLine gets the plain form at any count.
    const bool listedAll = changesOnly || s.max == 0 || count <= s.max || static_cast<Kind>(k) == kindOf<ShortLine>;
    text += listedAll ? fill(txt::kCount, ja, {label, number(count)})
                      : fill(txt::kCountListed, ja, {label, number(count), number(s.max)});
  }
  return text;
}

// The order of the tests matters, as each answer takes the earlier ones as ruled out: a definition
// that stops, then input that was not checked, then a run that stops, and only then whether data
// changes. The counts are therefore quoted only where nothing stops.
std::string verdict(const Summary& s, bool ja) {
  if (s.definitionStops) return fill(txt::kVerdictDefinitionStops, ja);
  if (!s.inputChecked) {
    return changesData(s.counts) ? fill(txt::kVerdictDefinitionChanges, ja, {countsText(s, ja, true)})
                          : fill(txt::kVerdictDefinitionClean, ja);
  }
  // A stopLine of 0 means the run ended without a line to blame, which has a wording of its own.
  if (s.stops) {
    return s.stopLine != 0 ? fill(txt::kVerdictStops, ja, {number(static_cast<std::int64_t>(s.stopLine))})
                           : fill(txt::kVerdictFails, ja);
  }
  return changesData(s.counts) ? fill(txt::kVerdictChanges, ja, {countsText(s, ja, true)}) : fill(txt::kVerdictClean, ja);
}

}  // namespace

void TextReport::itemSummary(const ItemTable& table, const std::array<ItemSummary, kMaxItems>& items) {
  // items has room for kMaxItems entries, of which only the first table.count belong to this
  // table. A table without items writes nothing, not even column titles.
  if (table.count == 0) return;
  write(fill(txt::kSummaryColumns, form().japanese));
  for (int i = 0; i < table.count; ++i) {
    const ItemDef& def = table.entries[static_cast<std::size_t>(i)];
    const ItemSummary& item = items[static_cast<std::size_t>(i)];
    write(rightAligned(number(static_cast<std::int64_t>(i) + 1), 8) + rightAligned(letter(def), 8) +
          rightAligned(number(static_cast<std::int64_t>(def.width)), 8) + rightAligned(number(item.fields), 8) +
          rightAligned(number(item.longest), 8) + rightAligned(number(item.holds), 8) +
          rightAligned(number(item.blank), 8) + rightAligned(number(item.cuts), 8) + "\n");
  }
}

// Each layout's lines and items, the lines no layout took, and the computed values.
void TextReport::layoutSummary(const Summary& s) {
  const bool ja = form().japanese;
  for (std::size_t i = 0; i < s.layouts.size(); ++i) {
    const LayoutSummary& layout = s.layouts[i];
    write(fill(txt::kSummaryLayout, ja, {layoutName(static_cast<int>(i)), counted(layout.lines, noun::kLines, ja)}));
    // Each layout's table and items must be set by now; summary() comes here only when the input
    // was checked.
    itemSummary(*layout.table, *layout.items);
  }
  if (s.noLayoutLines > 0) write(fill(txt::kSummaryNoLayout, ja, {counted(s.noLayoutLines, noun::kLines, ja)}));
  const ComputedCounts& c = s.computed;
  // Left out when no value was computed at all.
  if (c.asGiven + c.filled + c.notAsGiven > 0) {
    write(fill(txt::kSummaryComputed, ja, {number(c.asGiven), number(c.filled), number(c.notAsGiven)}));
  }
}

void TextReport::summary(const Summary& s) {
  const bool ja = form().japanese;
  write(fill(txt::kSummaryHead, ja));
  // The item figures exist only for checked input. They come either from each layout or, without
  // layouts, from s.table and s.items, which must then be set.
  if (s.inputChecked && !s.layouts.empty()) {
    layoutSummary(s);
  } else if (s.inputChecked) {
    itemSummary(*s.table, *s.items);
  }
  const std::string counts = countsText(s, ja, false);
  write(counts.empty() ? fill(txt::kCountsNone, ja) : fill(txt::kCounts, ja, {counts}));
  // Short lines get a line of their own besides their place among the counts.
  if (s.counts[kindOf<ShortLine>] > 0) {
    write(fill(txt::kShortLines, ja, {number(s.counts[kindOf<ShortLine>])}));
  }
  if (s.inputChecked) {
    const std::string records = counted(s.records, noun::kRecords, ja);
    const std::string bytes = counted(s.outputBytes, noun::kBytes, ja);
    // Says how far the output gets: complete, up to the line that stops it, or up to a failure
    // that has no line.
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

// Brings its own leading comma, so it can only follow another key of the same object. The key is
// not escaped and has to be plain text.
std::string jsonNumber(const char* key, std::int64_t n) { return ",\"" + std::string(key) + "\":" + number(n); }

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
  // The letter is a single CP932 byte, converted so that one beyond ASCII still makes valid UTF-8
  // in the JSON.
  return cp932ToUtf8(&def.type, 1);
}

}  // namespace

std::string JsonReport::layoutKey(int layout) const {
  // Without layouts the key is absent altogether; with them it is always there, null for a line no
  // layout took. It begins with a comma, which callers that put it first in an object cut off.
  if (!hasLayouts()) return {};
  return ",\"layout\":" + (layout >= 0 ? jsonString(layoutName(layout)) : std::string("null"));
}

// One object to a row, with no head: the definition's name and the record length are not used
// here, and no rows means no output.
void JsonReport::layout(const char*, const std::vector<LayoutRow>& rows, std::int64_t, int layout) {
  int item = 0;
  for (const LayoutRow& row : rows) {
    std::string line = "{\"type\":\"item\"" + layoutKey(layout) + jsonNumber("item", ++item) +
                       ",\"letter\":" + jsonString(jsonLetter(row.def)) + jsonNumber("width", row.def.width);
    // The keys stay, with null for an item without a position, where the text report shows dashes.
    if (row.start == 0) {
      line += ",\"start\":null,\"end\":null";
    } else {
      line += jsonNumber("start", row.start) + jsonNumber("end", row.end);
    }
    line += jsonNumber("definition-line", row.line);
    if (!row.computes.empty()) line += ",\"computes\":" + jsonString(readable(row.computes));
    write(line + "}\n");
  }
}

void JsonReport::record(const ShownRecord& record) {
  std::string line = "{\"type\":\"record\"" + layoutKey(record.layout) +
                     jsonNumber("record", static_cast<std::int64_t>(record.number)) +
                     jsonNumber("line", record.line) + ",\"items\":[";
  int item = 0;
  for (const ShownItem& shown : record.items) {
    // Tested before item is raised below, so the first item gets no comma.
    if (item > 0) line += ",";
    line += "{\"item\":" + number(static_cast<std::int64_t>(++item));
    // keys adds to line itself, so the closing brace must come after its last use.
    JsonKeys keys(line);
    if (shown.tooWide) {
      keys.number("bytes", shown.def.width);
    } else {
      keys.data("text", shown.bytes);
    }
    line += "}";
  }
  writeRecordText(line + "]}\n");
}

void JsonReport::finding(const CheckFinding& f) {
  const KindInfo& kind = info(f.kind());
  std::string line = "{\"type\":\"finding\",\"kind\":" + jsonString(kind.name) +
                     ",\"section\":" + jsonString(sectionName(kind.section)) +
                     ",\"changes-data\":" + (kind.changesData ? "true" : "false") + layoutKey(f.layout);
  JsonKeys keys(line);
  const bool definition = kind.section == Section::Definition;
  // A line or item of 0 is unknown and its keys are left out. The line's key depends on the
  // section, since a definition line and an input line are counted in different files.
  if (f.line != 0) keys.number(definition ? "definition-line" : "line", f.line);
  if (f.item != 0) {
    keys.number("item", f.item);
    keys.string("letter", jsonLetter(f.def));
    keys.number("width", f.def.width);
  }
  if (definition && f.line != 0) keys.data("definition-text", withoutLineEnd(f.definitionText));
  // The message is English whatever language the report is in, and loses the line feed that ends
  // it in the text form.
  std::string message = describe(f, false);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  keys.string("message", message);
  // The keys particular to the kind come last, after those shared by all findings.
  std::visit([&](const auto& details) { details.json(keys); }, f.details);
  write(line + "}\n");
}

// Needs no report: it writes straight to out, past any hold, and in UTF-8 whatever form a report
// has. A null file leaves its key out.
void writeJsonError(TextWriter& out, const char* kind, const std::string& message, const char* file, int status) {
  std::string line = "{\"type\":\"error\",\"kind\":" + jsonString(kind);
  if (file != nullptr) line += ",\"file\":" + jsonString(nameText(file));
  writeInForm(out, MessageForm::Utf8, line + ",\"message\":" + jsonString(message) + jsonNumber("status", status) + "}\n");
}

namespace {

// Gives the objects separated by commas but without brackets, and an empty string for a table
// without items. layoutKey is put first in each object, so it is either empty or ends in a comma.
std::string jsonItems(const ItemTable& table, const std::array<ItemSummary, kMaxItems>& items, const std::string& layoutKey) {
  std::string line;
  for (int i = 0; i < table.count; ++i) {
    const ItemDef& def = table.entries[static_cast<std::size_t>(i)];
    const ItemSummary& item = items[static_cast<std::size_t>(i)];
    if (i > 0) line += ",";
    line += "{" + layoutKey + "\"item\":" + number(static_cast<std::int64_t>(i) + 1) + ",\"letter\":" +
            jsonString(jsonLetter(def)) + jsonNumber("width", def.width) +
            jsonNumber("fields", static_cast<std::int64_t>(item.fields)) +
            jsonNumber("longest", static_cast<std::int64_t>(item.longest)) +
            jsonNumber("holds", static_cast<std::int64_t>(item.holds)) +
            jsonNumber("blank", static_cast<std::int64_t>(item.blank)) +
            jsonNumber("cut", static_cast<std::int64_t>(item.cuts)) + "}";
  }
  return line;
}

}  // namespace

// Of a definition of several layouts: the record length where every layout has the same one
// (else null), each layout's items, its lines and its record length, and the computed values.
void JsonReport::layoutSummary(const Summary& s, std::string& line) const {
  // There must be at least one layout, because front() is read below, and hasLayouts() must hold,
  // because layoutKey() would otherwise be empty and its substr(1) would throw.
  bool same = true;
  for (const LayoutSummary& layout : s.layouts) same = same && layout.recordLength == s.layouts.front().recordLength;
  line += same ? jsonNumber("record-length", s.layouts.front().recordLength) : ",\"record-length\":null";
  line += ",\"items\":[";
  bool first = true;
  // Unchecked input ends the loop at once, so "items" is still written, as an empty array.
  for (std::size_t i = 0; i < s.layouts.size() && s.inputChecked; ++i) {
    // Moves the comma from the front of the key to its end: ,"layout":"A" becomes "layout":"A",
    // and fits ahead of "item".
    const std::string items =
        jsonItems(*s.layouts[i].table, *s.layouts[i].items, layoutKey(static_cast<int>(i)).substr(1) + ",");
    // A layout without items adds nothing, so the comma depends on first and not on i; otherwise
    // an empty first layout would leave a comma at the start of the array.
    if (items.empty()) continue;
    line += (first ? "" : ",") + items;
    first = false;
  }
  line += "],\"layouts\":[";
  for (std::size_t i = 0; i < s.layouts.size(); ++i) {
    line += std::string(i > 0 ? "," : "") + "{" + layoutKey(static_cast<int>(i)).substr(1) +
            jsonNumber("record-length", s.layouts[i].recordLength);
    if (s.inputChecked) line += jsonNumber("lines", static_cast<std::int64_t>(s.layouts[i].lines));
    line += "}";
  }
  line += "]";
  // The counts that follow come from reading the input, so without it the layouts' record lengths
  // are the last thing written.
  if (!s.inputChecked) return;
  line += jsonNumber("no-layout-lines", static_cast<std::int64_t>(s.noLayoutLines)) + ",\"computed\":{\"as-given\":" +
          number(s.computed.asGiven) + jsonNumber("filled", static_cast<std::int64_t>(s.computed.filled)) +
          jsonNumber("not-as-given", static_cast<std::int64_t>(s.computed.notAsGiven)) + "}";
}

void JsonReport::summary(const Summary& s) {
  std::string line = "{\"type\":\"summary\"";
  if (!s.layouts.empty()) {
    layoutSummary(s, line);
  } else {
    line += jsonNumber("record-length", s.recordLength) + ",\"items\":[";
    if (s.inputChecked) line += jsonItems(*s.table, *s.items, "");
    line += "]";
  }
  line += ",\"counts\":{";
  bool first = true;
  for (int k = 0; k < kKinds; ++k) {
    const std::uint64_t count = s.counts[static_cast<std::size_t>(k)];
    // Only kinds that were found are listed, so a reader has to take a missing kind as zero; with
    // none found the object is empty.
    if (count == 0) continue;
    if (!first) line += ",";
    line += jsonString(kKindInfo[static_cast<std::size_t>(k)].name) + ":" + number(count);
    first = false;
  }
  line += "}";
  line += ",\"input-checked\":" + std::string(s.inputChecked ? "true" : "false");
  // A definition that stops settles the outcome without any input, so these keys are written then
  // too. Of the two statuses, tavrenso-status is worked out here from the stop flags, while status
  // further down is taken from s as it is.
  if (s.inputChecked || s.definitionStops) {
    line += jsonNumber("records", static_cast<std::int64_t>(s.records)) +
            jsonNumber("output-bytes", static_cast<std::int64_t>(s.outputBytes)) +
            jsonNumber("tavrenso-status", s.stops || s.definitionStops ? 1 : 0);
  }
  if (s.stops && s.stopLine != 0) line += jsonNumber("stop-line", s.stopLine);
  // The same verdict as in the text report, in English and without its final line feed.
  std::string text = verdict(s, false);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  line += jsonNumber("status", s.status) + ",\"verdict\":" + jsonString(text) + "}\n";
  write(line);
}

}  // namespace tavrenso::check
