// Which console events end the key wait.

#include "os/console_keys.h"

#include <gtest/gtest.h>

namespace tavrenso {
namespace {

// No modifier, no lock and no enhanced flag. For a cursor key code the missing flag matters:
// keyEventCounts then takes the key for a keypad digit with Num Lock off.
constexpr std::uint32_t kNone = 0;
// The left key stands for both, since keyEventCounts masks the two Ctrl bits together; the right
// Ctrl+0 row covers the other bit.
constexpr std::uint32_t kCtrl = keystate::kLeftCtrl;
constexpr std::uint32_t kAlt = keystate::kLeftAlt;
// With Alt held this bit decides the result for kUp: set, the key counts as a cursor key; clear,
// it is a keypad digit composing a character and is passed over.
constexpr std::uint32_t kEnhanced = keystate::kEnhancedKey;
// keyEventCounts never reads this bit. Num Lock shows in the key code instead: keypad 7 arrives as
// kNumpad0 + 7.
constexpr std::uint32_t kNumLockOn = keystate::kNumLock;

// The rows fill these fields by position, so a change of their order must be carried through the
// whole table.
struct KeyCase {
  const char* name;
  bool keyDown;
  // Sums such as kDigit0 + 6 (0x36) are constants that fit 16 bits, so the braces accept them
  // without a narrowing error.
  std::uint16_t virtualKey;
  // On a press, a value other than 0 settles the result before the key code is looked at. '\x82'
  // is negative where char is signed, so the test must be against 0, not for a positive value.
  char asciiChar;
  std::uint32_t state;
  bool counts;
};

// Rows are independent of each other. Several sit at the edge of a range: F12 is 0x7B and counts,
// F13 is 0x7C and falls just outside.
const KeyCase kKeyCases[] = {
    // keys that yield a character
    {"a letter", true, vk::kLetterA, 'a', kNone, true},
    {"a shifted letter", true, vk::kLetterA, 'A', keystate::kShift, true},
    {"Space", true, vk::kSpace, ' ', kNone, true},
    {"Ctrl+C is a key, not a signal", true, vk::kLetterA + 2, '\x03', kCtrl, true},
    {"Alt with a letter", true, vk::kLetterA, 'a', kAlt, true},
    {"Ctrl+6 yields RS", true, vk::kDigit0 + 6, '\x1e', kCtrl, true},
    {"a lead byte from the input method", true, 0xE5, '\x82', kNone, true},
    {"a keypad digit with Num Lock on", true, vk::kNumpad0 + 7, '7', kNumLockOn, true},
    // editing keys, with or without their character
    {"Backspace", true, vk::kBackspace, '\x08', kNone, true},
    {"Tab", true, vk::kTab, '\t', kNone, true},
    {"Ctrl+Tab yields nothing but counts", true, vk::kTab, 0, kCtrl, true},
    {"Enter", true, vk::kEnter, '\r', kNone, true},
    {"Esc", true, vk::kEscape, '\x1b', kNone, true},
    {"Insert", true, vk::kInsert, 0, kEnhanced, true},
    {"Delete", true, vk::kDelete, 0, kEnhanced, true},
    {"Home", true, vk::kHome, 0, kEnhanced, true},
    {"End", true, vk::kEnd, 0, kEnhanced, true},
    {"Page Up", true, vk::kPageUp, 0, kEnhanced, true},
    {"Page Down", true, vk::kPageDown, 0, kEnhanced, true},
    {"Left", true, vk::kLeft, 0, kEnhanced, true},
    {"Up", true, vk::kUp, 0, kEnhanced, true},
    {"Right", true, vk::kRight, 0, kEnhanced, true},
    {"Down", true, vk::kDown, 0, kEnhanced, true},
    {"Alt+Up on the cursor block", true, vk::kUp, 0, kEnhanced | kAlt, true},
    {"Ctrl+Home", true, vk::kHome, 0, kEnhanced | kCtrl, true},
    // function keys
    {"F1", true, vk::kF1, 0, kNone, true},
    {"F10", true, vk::kF1 + 9, 0, kNone, true},
    {"F12", true, vk::kF12, 0, kNone, true},
    {"Alt+F4", true, vk::kF1 + 3, 0, kAlt, true},
    {"F13 is no key of the list", true, vk::kF13, 0, kNone, false},
    // the keypad
    {"Ctrl with a keypad digit", true, vk::kNumpad0 + 5, 0, kCtrl | kNumLockOn, true},
    {"keypad 5 with Num Lock off", true, vk::kClear, 0, kNone, true},
    {"keypad 8 with Num Lock off", true, vk::kUp, 0, kNone, true},
    {"keypad multiply", true, vk::kNumpadMultiply, '*', kNone, true},
    {"Ctrl with keypad divide", true, vk::kNumpadDivide, 0, kCtrl | kEnhanced, true},
    {"Alt with a keypad digit", true, vk::kNumpad0 + 1, 0, kAlt | kNumLockOn, false},
    {"Alt with keypad 0 as Insert", true, vk::kInsert, 0, kAlt, false},
    {"Alt with keypad 9 as Page Up", true, vk::kPageUp, 0, kAlt, false},
    {"Alt with keypad 5 as Clear", true, vk::kClear, 0, kAlt, false},
    // Ctrl chords that yield no code
    {"Ctrl+2 stands for NUL", true, vk::kDigit2, 0, kCtrl, true},
    {"Ctrl+Shift+2 stands for NUL", true, vk::kDigit2, 0, kCtrl | keystate::kShift, true},
    {"Ctrl+1", true, vk::kDigit0 + 1, 0, kCtrl, false},
    {"Ctrl+9", true, vk::kDigit9, 0, kCtrl, false},
    {"right Ctrl+0", true, vk::kDigit0, 0, keystate::kRightCtrl, false},
    {"Ctrl+semicolon", true, vk::kSemicolon, 0, kCtrl, false},
    {"2 without Ctrl and without a character", true, vk::kDigit2, 0, kAlt, false},
    // keys pressed alone that are passed over
    {"Shift", true, vk::kShift, 0, keystate::kShift, false},
    {"left Shift", true, vk::kLeftShift, 0, keystate::kShift, false},
    {"Ctrl", true, vk::kControl, 0, kCtrl, false},
    {"Alt", true, vk::kAlt, 0, kAlt, false},
    {"right Alt", true, vk::kRightAlt, 0, keystate::kRightAlt | kEnhanced, false},
    {"Caps Lock", true, vk::kCapsLock, 0, kNone, false},
    {"Num Lock", true, vk::kNumLock, 0, kEnhanced, false},
    {"Scroll Lock", true, vk::kScrollLock, 0, kNone, false},
    {"Pause", true, vk::kPause, 0, kNone, false},
    {"Print Screen", true, vk::kPrintScreen, 0, kEnhanced, false},
    {"Windows key", true, vk::kLeftWindows, 0, kEnhanced, false},
    // releases never count
    {"release of a letter", false, vk::kLetterA, 'a', kNone, false},
    {"release of Enter", false, vk::kEnter, '\r', kNone, false},
    {"release of F1", false, vk::kF1, 0, kNone, false},
    {"release of Alt after keypad digits", false, vk::kAlt, '\x82', kNone, false},
};

TEST(ConsoleKeys, CountsExactlyTheListedKeys) {
  for (const KeyCase& c : kKeyCases) {
    // Adds the row's name to a failure message; the trace ends with each pass of the loop.
    SCOPED_TRACE(c.name);
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row. The
    // inner braces build a ConsoleKeyEvent in its field order.
    EXPECT_EQ(c.counts, keyEventCounts({c.keyDown, c.virtualKey, c.asciiChar, c.state}));
  }
}

}  // namespace
}  // namespace tavrenso
