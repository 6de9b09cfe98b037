// What each item writer costs on a typical field, in bytes of field per second. The output
// goes to an in-memory writer whose buffer is emptied as it fills, so the figure is the
// writer's own work.

#include "convert/item_writers.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

namespace tavrenso {
namespace {

void runWriter(benchmark::State& state, unsigned char type, std::int32_t width, std::string_view field,
               bool blank = false) {
  std::string sink;
  std::string noticeText;
  TextWriter output, standardOutput;
  output.openMemory(&sink, 64 * 1024);
  standardOutput.openMemory(&noticeText, 512);
  NoticeWriter notices(standardOutput);
  ConversionSink conversion{output, notices};
  const ItemDef item{type, width};
  unsigned char buffer[kFieldBufferSize];
  for (auto _ : state) {
    std::memcpy(buffer, field.data(), field.size());  // the writers change the field in place
    if (blank) {
      writeBlankItem(item, output);
    } else {
      writeItem(item, 0, false, buffer, field.size(), true, conversion);
    }
    if (sink.size() > (1U << 20)) sink.clear();
    noticeText.clear();
  }
  output.close();
  standardOutput.close();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(field.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_WriteM(benchmark::State& state) { runWriter(state, 'M', 16, "Suzuki Ichiro"); }
void BM_WriteMCutAtLeadByte(benchmark::State& state) { runWriter(state, 'M', 5, "ab\x93\x8c\x8b\x9e"); }  // ab東京
void BM_Write9(benchmark::State& state) { runWriter(state, '9', 10, "123456"); }
void BM_WriteZ(benchmark::State& state) { runWriter(state, 'Z', 9, "-3200"); }
// 佐藤花子 ｻﾄｳ: double-byte text and half-width katakana to full width
void BM_WriteN(benchmark::State& state) { runWriter(state, 'N', 24, "\x8d\xb2\x93\xa1\x89\xd4\x8e\x71 \xbb\xc4\xb3"); }
// さとう はなこ: hiragana to half-width katakana
void BM_WriteX(benchmark::State& state) { runWriter(state, 'X', 16, "\x82\xb3\x82\xc6\x82\xa4 \x82\xcd\x82\xc8\x82\xb1"); }
// 東京都 in an X item: scrubbed to spaces, one notice each
void BM_WriteXScrubbed(benchmark::State& state) { runWriter(state, 'X', 8, "\x93\x8c\x8b\x9e\x93\x73"); }
void BM_WriteBlankN(benchmark::State& state) { runWriter(state, 'N', 21, "", true); }

BENCHMARK(BM_WriteM);
BENCHMARK(BM_WriteMCutAtLeadByte);
BENCHMARK(BM_Write9);
BENCHMARK(BM_WriteZ);
BENCHMARK(BM_WriteN);
BENCHMARK(BM_WriteX);
BENCHMARK(BM_WriteXScrubbed);
BENCHMARK(BM_WriteBlankN);

}  // namespace
}  // namespace tavrenso
