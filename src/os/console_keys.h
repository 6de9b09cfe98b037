// Which console input events end the key wait after a conversion error. Kept apart from
// the Win32 calls so that the choice can be tested on any build machine.

#pragma once

#include <cstdint>

namespace tavrenso {

// The parts of a console key event that decide whether it counts.
struct ConsoleKeyEvent {
  bool keyDown;
  std::uint16_t virtualKey;
  char asciiChar;               // 0 when the key yields no character
  std::uint32_t controlKeyState;
};

// Virtual-key codes of the console key events.
namespace vk {
inline constexpr std::uint16_t kBackspace = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kClear = 0x0C;  // keypad 5 with Num Lock off
inline constexpr std::uint16_t kEnter = 0x0D;
inline constexpr std::uint16_t kShift = 0x10;
inline constexpr std::uint16_t kControl = 0x11;
inline constexpr std::uint16_t kAlt = 0x12;
inline constexpr std::uint16_t kPause = 0x13;
inline constexpr std::uint16_t kCapsLock = 0x14;
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kSpace = 0x20;
inline constexpr std::uint16_t kPageUp = 0x21;
inline constexpr std::uint16_t kPageDown = 0x22;
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint16_t kPrintScreen = 0x2C;
inline constexpr std::uint16_t kInsert = 0x2D;
inline constexpr std::uint16_t kDelete = 0x2E;
inline constexpr std::uint16_t kDigit0 = 0x30;  // the digit row, '0'..'9'
inline constexpr std::uint16_t kDigit2 = 0x32;
inline constexpr std::uint16_t kDigit9 = 0x39;
inline constexpr std::uint16_t kLetterA = 0x41;  // the letters, 'A'..'Z'
inline constexpr std::uint16_t kLeftWindows = 0x5B;
inline constexpr std::uint16_t kNumpad0 = 0x60;
inline constexpr std::uint16_t kNumpad9 = 0x69;
inline constexpr std::uint16_t kNumpadMultiply = 0x6A;
inline constexpr std::uint16_t kNumpadDivide = 0x6F;  // 0x6A..0x6F: * + separator - . /
inline constexpr std::uint16_t kF1 = 0x70;
inline constexpr std::uint16_t kF12 = 0x7B;
inline constexpr std::uint16_t kF13 = 0x7C;
inline constexpr std::uint16_t kNumLock = 0x90;
inline constexpr std::uint16_t kScrollLock = 0x91;
inline constexpr std::uint16_t kLeftShift = 0xA0;  // 0xA0..0xA5: left and right Shift, Ctrl, Alt
inline constexpr std::uint16_t kRightAlt = 0xA5;
inline constexpr std::uint16_t kSemicolon = 0xBA;  // on a US layout
}  // namespace vk

// Bits of ConsoleKeyEvent::controlKeyState.
namespace keystate {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kNumLock = 0x0020;
inline constexpr std::uint32_t kEnhancedKey = 0x0100;  // the cursor block, not the keypad
}  // namespace keystate

// True when the event is a key press that ends the wait: one that yields a character, or
// one of the function, editing, cursor and keypad keys. Key releases, modifier and lock
// keys alone, Pause, Print Screen, and the Ctrl and Alt combinations that yield no code
// are passed over.
inline bool keyEventCounts(const ConsoleKeyEvent& event) {
  if (!event.keyDown) return false;
  if (event.asciiChar != 0) return true;
  const std::uint16_t key = event.virtualKey;
  const bool ctrl = (event.controlKeyState & (keystate::kLeftCtrl | keystate::kRightCtrl)) != 0;
  const bool alt = (event.controlKeyState & (keystate::kLeftAlt | keystate::kRightAlt)) != 0;
  // Ctrl+2 is the one digit chord that stands for a code (NUL), yet the console reports
  // it with no character.
  if (key == vk::kDigit2 && ctrl) return true;
  const bool keypadDigit =
      (key >= vk::kNumpad0 && key <= vk::kNumpad9) ||
      // With Num Lock off the keypad digits arrive as cursor keys; only the flag tells
      // them from the cursor block.
      ((event.controlKeyState & keystate::kEnhancedKey) == 0 &&
       ((key >= vk::kPageUp && key <= vk::kDown) || key == vk::kInsert || key == vk::kClear));
  // Alt with keypad digits composes a character by its number: the digits are not keys.
  if (keypadDigit && alt) return false;
  return keypadDigit || key == vk::kBackspace || key == vk::kTab || key == vk::kEnter ||
         key == vk::kEscape || key == vk::kInsert || key == vk::kDelete ||
         (key >= vk::kPageUp && key <= vk::kDown) ||
         (key >= vk::kNumpadMultiply && key <= vk::kNumpadDivide) ||
         (key >= vk::kF1 && key <= vk::kF12);
}

}  // namespace tavrenso
