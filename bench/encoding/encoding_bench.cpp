// PDU decoding and SUBMIT building per second. The PDUs come from the
// environment (compare_gammu.py passes the ones python-gammu made) or from the
// built-in copies below.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "encoding/charset.h"
#include "encoding/pdu.h"

namespace {

std::string FromEnvironment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// 160 characters of 7-bit text and 70 of UCS2, from +15550100999.
std::string SevenBitPdu() {
  return FromEnvironment("VELMIRA_BENCH_PDU_7BIT",
                         "0004" "0B915155100099F9" "0000" "42214131515400" "A0" + Pack7Bit(std::string(160, 'a')));
}

std::string Ucs2Pdu() {
  std::string ud;
  for (int i = 0; i < 70; ++i) ud += "0430";
  return FromEnvironment("VELMIRA_BENCH_PDU_UCS2", "0004" "0B915155100099F9" "0008" "42214131515400" "8C" + ud);
}

std::string SubmitText() { return FromEnvironment("VELMIRA_BENCH_TEXT", std::string(160, 'a')); }

// An SMS-SUBMIT as the phone sender lays it out: no centre, relative validity.
std::string BuildSubmit(const std::string& number, const std::string& text, int characterSet) {
  int count = 0;
  const std::string converted = ConvertCharSet(text, true, characterSet, count);
  std::string digits = number.size() && number[0] == '+' ? number.substr(1) : number;
  std::string pdu = "001100";
  pdu += BinToHex(DecToBin(static_cast<long long>(digits.size()), 8));
  pdu += "91";
  if (digits.size() % 2) digits += 'F';
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    pdu.push_back(digits[i + 1]);
    pdu.push_back(digits[i]);
  }
  const bool ucs2 = IsUCS2CharSet(characterSet);
  pdu += ucs2 ? "0008A7" : "0000A7";
  pdu += BinToHex(DecToBin(ucs2 ? 2 * count : count, 8));
  pdu += ucs2 ? TextToOctetHex(converted) : Pack7Bit(converted);
  return pdu;
}

void BM_DecodeSevenBit160(benchmark::State& state) {
  const std::string pdu = SevenBitPdu();
  for (auto _ : state) benchmark::DoNotOptimize(DecodePDU(pdu, "Inbox", csGSM));
}
BENCHMARK(BM_DecodeSevenBit160);

void BM_DecodeUcs2Seventy(benchmark::State& state) {
  const std::string pdu = Ucs2Pdu();
  for (auto _ : state) benchmark::DoNotOptimize(DecodePDU(pdu, "Inbox", csCyrillic));
}
BENCHMARK(BM_DecodeUcs2Seventy);

void BM_BuildSubmitSevenBit160(benchmark::State& state) {
  const std::string text = SubmitText();
  for (auto _ : state) benchmark::DoNotOptimize(BuildSubmit("+15550100999", text, csGSM));
}
BENCHMARK(BM_BuildSubmitSevenBit160);

}  // namespace

BENCHMARK_MAIN();
