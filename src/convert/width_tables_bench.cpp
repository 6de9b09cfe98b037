// What the width conversions cost on a typical 20-byte field, in bytes of field per second.

#include "convert/width_tables.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavrenso {
namespace {

using Conversion = std::size_t (*)(const unsigned char*, std::size_t, unsigned char*);

void runConversion(benchmark::State& state, Conversion conversion, std::string_view field) {
  const auto* source = reinterpret_cast<const unsigned char*>(field.data());
  unsigned char destination[2 * 20 + 1];
  for (auto _ : state) {
    benchmark::DoNotOptimize(conversion(source, field.size(), destination));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(field.size()));
}

// An N field: letters, digits, a space and half-width katakana with a voiced mark.
void BM_ToFullWidth(benchmark::State& state) {
  constexpr std::string_view kField = "Tanaka 03-12 \xc0\xc5\xb6\xde\xdc 7";
  static_assert(kField.size() == 20);  // Tanaka 03-12 ﾀﾅｶﾞﾜ 7
  runConversion(state, toFullWidth, kField);
}
BENCHMARK(BM_ToFullWidth);

// An N field as most of them are: double-byte text only, which stays as it is.
void BM_ToFullWidthDoubleByte(benchmark::State& state) {
  constexpr std::string_view kField =
      "\x93\x8c\x8b\x9e\x93\x73\x8d\x60\x8b\xe6\x82\x50\x81\x7c\x82\x51\x81\x7c\x82\x52";
  static_assert(kField.size() == 20);  // 東京都港区１－２－３
  runConversion(state, toFullWidth, kField);
}
BENCHMARK(BM_ToFullWidthDoubleByte);

// An X field: hiragana, katakana, a full-width space and digits, and one kanji.
void BM_ToHalfWidthKatakana(benchmark::State& state) {
  constexpr std::string_view kField =
      "\x82\xbd\x82\xc8\x83\x4b\x81\x40\x83\x5e\x83\x8d\x83\x45\x82\x50\x82\x51\x93\x8c";
  static_assert(kField.size() == 20);  // たなガ　タロウ１２東
  runConversion(state, toHalfWidthKatakana, kField);
}
BENCHMARK(BM_ToHalfWidthKatakana);

}  // namespace
}  // namespace tavrenso
