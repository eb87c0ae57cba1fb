// PDU decoding and SUBMIT building per second. The PDUs come from the
// environment (compare_gammu.py passes the ones python-gammu made) or from the
// built-in copies below.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "encoding/charset.h"
#include "encoding/pdu.h"
#include "encoding/pdu_submit.h"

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

// The phone sender's own builder: conversion, packing and the PDU fields.
void BM_BuildSubmitSevenBit160(benchmark::State& state) {
  SubmitRequest request;
  ParseRecipientNumber("+15550100999", &request.number);
  request.payload = SubmitText();
  request.characterSet = csGSM;
  if (BuildSubmitPdu(request).hex.empty()) state.SkipWithError("the text does not fit one SUBMIT");
  for (auto _ : state) benchmark::DoNotOptimize(BuildSubmitPdu(request));
}
BENCHMARK(BM_BuildSubmitSevenBit160);

}  // namespace

BENCHMARK_MAIN();
