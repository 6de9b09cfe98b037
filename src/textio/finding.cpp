// What a run met, as a value, and how its message is written.

#include "textio/finding.h"

namespace tavrenso {

void writeFinding(TextWriter& out, const Finding& finding) {
  FormatArg args[3] = {0, 0, 0};
  int count = 0;
  for (const char* field = finding.message->fields; *field != 0 && count < 3; ++field) {
    switch (*field) {
      case 'l': args[count++] = finding.line; break;
      case 'i': args[count++] = finding.item; break;
      case 'n': args[count++] = finding.number; break;
      default: args[count++] = finding.name == nullptr ? "" : finding.name; break;
    }
  }
  switch (count) {
    case 0: out.writeMessage(*finding.message); break;
    case 1: out.writeMessage(*finding.message, {args[0]}); break;
    case 2: out.writeMessage(*finding.message, {args[0], args[1]}); break;
    default: out.writeMessage(*finding.message, {args[0], args[1], args[2]}); break;
  }
}

}  // namespace tavrenso
