#!/usr/bin/python3
"""Runs encoding_bench beside python-gammu on the same PDUs, interleaved
(ours, gammu's, ours, gammu's ... at least five pairs), and prints for each
operation the median rate of both sides with its range and the ratio of the
medians.

    bench/encoding/compare_gammu.py [BUILD-DIR] [PAIRS]   (default: build, 7)

Both sides are timed per call of the operation: ours in C++ (Google
Benchmark), gammu's through its Python module, so gammu's figure includes the
cost of a Python call and of the dictionary it returns.
"""
import datetime
import json
import os
import subprocess
import sys
import timeit

import gammu

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
pairs = max(5, int(sys.argv[2]) if len(sys.argv) > 2 else 7)
bench = os.path.join(build, "bench", "encoding", "encoding_bench")

SMSC = {"Location": 0, "Number": "", "Validity": "NA", "Format": "Text", "Name": "", "DefaultNumber": ""}
TEXT_7BIT = ("The quick brown fox jumps over the lazy dog. " * 4)[:160]
TEXT_UCS2 = ("Съешь же ещё этих мягких французских булок. " * 2)[:70]


def message(text, unicode):
    sms = gammu.EncodeSMS({"Class": -1, "Unicode": unicode, "Entries": [{"ID": "Text", "Buffer": text}]})
    assert len(sms) == 1, "the text must fit one message"
    sms = sms[0]
    sms.update(Number="+15550100999", SMSC=SMSC, DateTime=datetime.datetime(2024, 12, 14, 13, 15, 45))
    return sms


def deliver(sms):
    # Without centre information, as our decoder's callers list it.
    pdu = gammu.EncodePDU(dict(sms, Type="Deliver"), Layout="Deliver")
    return b"\x00" + pdu[1 + pdu[0]:]


def per_second(function):
    loops, _ = timeit.Timer(function).autorange()
    best = min(timeit.Timer(function).repeat(repeat=3, number=loops))
    return loops / best


def ours_once(env):
    run = subprocess.run([bench, "--benchmark_format=json", "--benchmark_min_time=0.2"],
                         env=env, capture_output=True, text=True, check=True)
    return {b["name"]: 1e9 / b["cpu_time"] for b in json.loads(run.stdout)["benchmarks"]
            if b["time_unit"] == "ns"}


def median(values):
    ordered = sorted(values)
    n = len(ordered)
    return ordered[n // 2] if n % 2 else (ordered[n // 2 - 1] + ordered[n // 2]) / 2


def main():
    seven, ucs2 = message(TEXT_7BIT, False), message(TEXT_UCS2, True)
    seven_pdu, ucs2_pdu = deliver(seven), deliver(ucs2)
    submit = dict(seven, Type="Submit")
    for pdu, text in ((seven_pdu, TEXT_7BIT), (ucs2_pdu, TEXT_UCS2)):
        assert gammu.DecodePDU(pdu)["Text"] == text
    gammu_ops = {
        "BM_DecodeSevenBit160": lambda: gammu.DecodePDU(seven_pdu),
        "BM_DecodeUcs2Seventy": lambda: gammu.DecodePDU(ucs2_pdu),
        "BM_BuildSubmitSevenBit160": lambda: gammu.EncodePDU(submit, Layout="Submit"),
    }
    env = dict(os.environ, VELMIRA_BENCH_PDU_7BIT=seven_pdu.hex().upper(),
               VELMIRA_BENCH_PDU_UCS2=ucs2_pdu.hex().upper(), VELMIRA_BENCH_TEXT=TEXT_7BIT)
    ours = {name: [] for name in gammu_ops}
    theirs = {name: [] for name in gammu_ops}
    for _ in range(pairs):
        for name, rate in ours_once(env).items():
            if name in ours:
                ours[name].append(rate)
        for name, op in gammu_ops.items():
            theirs[name].append(per_second(op))
    print("%d pairs, each side's median rate (min-max), ratio of the medians" % pairs)
    print("%-24s %28s %28s %8s" % ("operation", "ours/s", "gammu/s", "ratio"))
    decoding = []
    for name in gammu_ops:
        a, b = ours[name], theirs[name]
        ratio = median(a) / median(b)
        if name.startswith("BM_Decode"):
            decoding.append(ratio)
        print("%-24s %10.0f (%7.0f-%7.0f) %10.0f (%7.0f-%7.0f) %7.1fx"
              % (name[3:], median(a), min(a), max(a), median(b), min(b), max(b), ratio))
    print("lowest decoding ratio: %.1fx (goal 20x)" % min(decoding))


if __name__ == "__main__":
    main()
