// What a run met, as a value, and how its message is written.

#include "textio/finding.h"

namespace tavrenso {

void writeMessageFields(TextWriter& out, const Message& message, std::int64_t line, std::int64_t item,
                        std::int64_t number, const char* name) {
  FormatArg args[3] = {0, 0, 0};
  int count = 0;
  for (const char* field = message.fields; *field != 0 && count < 3; ++field) {
    switch (*field) {
      case 'l': args[count++] = line; break;
      case 'i': args[count++] = item; break;
      case 'n': args[count++] = number; break;
      default: args[count++] = name == nullptr ? "" : name; break;
    }
  }
  switch (count) {
    case 0: out.writeMessage(message); break;
    case 1: out.writeMessage(message, {args[0]}); break;
    case 2: out.writeMessage(message, {args[0], args[1]}); break;
    default: out.writeMessage(message, {args[0], args[1], args[2]}); break;
  }
}

}  // namespace tavrenso
