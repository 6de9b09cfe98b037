// Every text the tool writes, in two forms: the Shift-JIS bytes that files, pipes and every
// stored expectation hold, and the same text in UTF-8 for a person at a UTF-8 terminal.

#pragma once

namespace tavrenso {

struct Message {
  const char* sjis;    // the bytes tavrenso has always written (LF is written as CR LF)
  const char* utf8;    // the same text in UTF-8
  const char* fields;  // what fills the placeholders in turn: l line, i item, n number, s name
};

namespace msg {

extern const Message kUsage;  // the eight lines of usage, plain ASCII
extern const Message kDefinitionNotFound;  // the definition file cannot be opened
extern const Message kInputNotFound;  // the input file cannot be opened
extern const Message kOutputNotFound;  // the output file cannot be created or opened
extern const Message kDefinitionMissing;  // no definition file named
extern const Message kInputMissing;  // no input file named
extern const Message kOutputMissing;  // no output file named
extern const Message kOutputIsInput;  // the output names the input file
extern const Message kOutputIsDefinition;  // the output names the definition file
extern const Message kDefinitionReadFailed;  // reading the definition file failed
extern const Message kTooManyItems;  // more than 256 item lines
extern const Message kBadItemType;  // a type letter is none of 9 M N X Z
extern const Message kPressAnyKey;  // the prompt before the key wait
extern const Message kFieldTooLongAtEnd;  // a field of 1025 bytes at its end
extern const Message kFieldTooLong;  // a 1026th byte arrives
extern const Message kTooManyFields;  // more fields than items
extern const Message kFullWidthNotice;  // an X item drops a double-byte character
extern const Message kItemTypeInvalid;  // guard in the item writer
extern const Message kBlankItemTypeInvalid;  // guard in the blank item writer
extern const Message kOutputWriteFailed;  // writing or closing the output failed
extern const Message kInputReadFailed;  // reading the input file failed

}  // namespace msg
}  // namespace tavrenso
