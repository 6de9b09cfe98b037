// What reading UTF-8 as code page 932 costs, in bytes of UTF-8 per second: a CSV of ASCII, and
// one of Japanese text as workload B holds it (kanji, kana, full-width digits, a few ASCII bytes).

#include "codepage/utf8.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavrenso {
namespace {

constexpr std::size_t kBlock = 64 * 1024;  // the size of the blocks that the text reader reads

std::string repeated(const std::string& line, std::size_t size) {
  std::string text;
  while (text.size() < size) text += line;
  return text;
}

void runDecoder(benchmark::State& state, const std::string& text) {
  std::vector<unsigned char> out(Utf8Decoder::outputRoom(kBlock));
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (auto _ : state) {
    Utf8Decoder decoder;
    for (std::size_t start = 0; start < text.size(); start += kBlock) {
      const std::size_t length = std::min(kBlock, text.size() - start);
      benchmark::DoNotOptimize(decoder.convert(in + start, length, out.data()));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_Utf8Ascii(benchmark::State& state) {
  static const std::string kText =
      repeated("R1,00012345,ORD-2024-0001,2024-03-15,-1234.50,980,Tanaka Taro,Example Co.,1-2-3 Minato,03-1234-5678\r\n",
               1 << 20);
  runDecoder(state, kText);
}
BENCHMARK(BM_Utf8Ascii);

void BM_Utf8Japanese(benchmark::State& state) {
  // "R1","東京都港区芝公園４－２－８","山田　太郎","ヤマダ　タロウ","ｶﾌﾞｼｷｶﾞｲｼｬ","１２３"
  static const std::string kText = repeated(
      "\"R1\",\"\xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd\xe6\xb8\xaf\xe5\x8c\xba\xe8\x8a\x9d\xe5\x85\xac\xe5\x9c\x92"
      "\xef\xbc\x94\xef\xbc\x8d\xef\xbc\x92\xef\xbc\x8d\xef\xbc\x98\",\"\xe5\xb1\xb1\xe7\x94\xb0\xe3\x80\x80"
      "\xe5\xa4\xaa\xe9\x83\x8e\",\"\xe3\x83\xa4\xe3\x83\x9e\xe3\x83\x80\xe3\x80\x80\xe3\x82\xbf\xe3\x83\xad"
      "\xe3\x82\xa6\",\"\xef\xbd\xb6\xef\xbe\x8c\xef\xbe\x9e\xef\xbd\xbc\xef\xbd\xb7\xef\xbd\xb6\xef\xbe\x9e"
      "\xef\xbd\xb2\xef\xbd\xbc\xef\xbd\xac\",\"\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93\"\r\n",
      1 << 20);
  runDecoder(state, kText);
}
BENCHMARK(BM_Utf8Japanese);

}  // namespace
}  // namespace tavrenso
