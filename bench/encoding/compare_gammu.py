#!/usr/bin/python3
"""Runs encoding_bench beside python-gammu on the same PDUs and prints the
operations per second of both and their ratio.

    bench/encoding/compare_gammu.py [BUILD-DIR]     (default: build)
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
    loops, seconds = timeit.Timer(function).autorange()
    best = min(timeit.Timer(function).repeat(repeat=5, number=loops))
    return loops / best


def main():
    seven, ucs2 = message(TEXT_7BIT, False), message(TEXT_UCS2, True)
    seven_pdu, ucs2_pdu = deliver(seven), deliver(ucs2)
    submit = dict(seven, Type="Submit")
    for pdu, text in ((seven_pdu, TEXT_7BIT), (ucs2_pdu, TEXT_UCS2)):
        assert gammu.DecodePDU(pdu)["Text"] == text
    gammu_rates = {
        "BM_DecodeSevenBit160": per_second(lambda: gammu.DecodePDU(seven_pdu)),
        "BM_DecodeUcs2Seventy": per_second(lambda: gammu.DecodePDU(ucs2_pdu)),
        "BM_BuildSubmitSevenBit160": per_second(lambda: gammu.EncodePDU(submit, Layout="Submit")),
    }
    env = dict(os.environ, VELMIRA_BENCH_PDU_7BIT=seven_pdu.hex().upper(),
               VELMIRA_BENCH_PDU_UCS2=ucs2_pdu.hex().upper(), VELMIRA_BENCH_TEXT=TEXT_7BIT)
    run = subprocess.run([bench, "--benchmark_format=json", "--benchmark_min_time=0.5"],
                         env=env, capture_output=True, text=True, check=True)
    ours = {b["name"]: 1e9 / b["cpu_time"] if b["time_unit"] == "ns" else None
            for b in json.loads(run.stdout)["benchmarks"]}
    print("%-28s %14s %14s %8s" % ("operation", "ours/s", "gammu/s", "ratio"))
    worst = None
    for name, theirs in gammu_rates.items():
        ratio = ours[name] / theirs
        worst = ratio if worst is None else min(worst, ratio)
        print("%-28s %14.0f %14.0f %7.1fx" % (name[3:], ours[name], theirs, ratio))
    print("lowest ratio: %.1fx (goal 20x)" % worst)


if __name__ == "__main__":
    main()
