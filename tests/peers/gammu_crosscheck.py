#!/usr/bin/python3
"""Cross-checks the message encoders against gammu (python3-gammu and the
gammu command line with its dummy driver).

    gammu_crosscheck.py PATH-TO-velmira-codec

Exits 0 when every check passes, 1 on a mismatch, 2 when a peer is missing
(a missing peer is a failure, never a skip). Run with Debian's /usr/bin/python3.
"""
import datetime
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gammu_images  # noqa: E402

try:
    import gammu
except ImportError:
    print("FAIL: python3-gammu is not installed (python module 'gammu')")
    sys.exit(2)

CODEC = None
failures = []
passed = 0


def check(name, got, want):
    global passed
    if got == want:
        passed += 1
    else:
        failures.append("%s:\n  ours:  %r\n  gammu: %r" % (name, got, want))


def codec(*args):
    run = subprocess.run([CODEC] + list(args), capture_output=True)
    if run.returncode != 0:
        raise RuntimeError("velmira-codec %s failed: %s" % (" ".join(args), run.stderr.decode(errors="replace")))
    fields = {}
    for line in run.stdout.decode("utf-8", errors="replace").splitlines():
        key, _, value = line.partition(": ")
        fields[key] = value
    return fields


# --- received messages: gammu encodes, we decode -------------------------

STAMP = datetime.datetime(2024, 12, 14, 13, 15, 45)


def deliver_pdus(entries, number, smsc, unicode=False, coding=None, data=None):
    """SMS-DELIVER PDUs (hex) of one message as gammu splits it."""
    messages = gammu.EncodeSMS({"Class": -1, "Unicode": unicode, "Entries": entries})
    pdus = []
    for message in messages:
        if coding:  # 8-bit data rides on gammu's own layout of a text message
            message["Coding"] = coding
            message["Text"] = data[len(pdus)]
        message["Number"] = number
        message["Type"] = "Deliver"
        message["SMSC"] = {"Location": 0, "Number": smsc, "Validity": "NA", "Format": "Text",
                           "Name": "", "DefaultNumber": ""}
        message["DateTime"] = STAMP
        pdus.append((gammu.EncodePDU(message, Layout="Deliver").hex().upper(), message))
    return pdus


def check_decoded(name, pdu, message, charset, codepage, number):
    ours = codec("decode", "--charset", str(charset), pdu)
    check(name + " number", ours["number"], number)
    check(name + " time stamp", ours["timestamp"], STAMP.strftime("%Y%m%d%H%M%S"))
    text = message["Text"]
    if isinstance(text, str):
        ours_text = bytes.fromhex(ours["text-hex"]).decode(codepage)
    else:
        ours_text = bytes.fromhex(ours["text-hex"])
    udh = message.get("UDH") or {}
    if "Concatenated" in udh.get("Type", ""):
        prefix = "(%d/%d)" % (udh["PartNumber"], udh["AllParts"])
        text = (prefix if isinstance(text, str) else prefix.encode()) + text
    check(name + " text", ours_text, text)


def check_received_messages():
    # The default alphabet as far as Windows-1252 has it (no Greek capitals,
    # no extension table), with a line break.
    latin = "@£$¥èéùìòÇØøÅåÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà\n"
    senders = [("+15550100999", "+15550100999"), ("12345", "12345"), ("+1234567", "+1234567"),
               ("Velmira", "Velmira"), ("Sender1", "Sender1")]
    for smsc in ("+4412345678", ""):
        for sent_as, number in senders:
            tag = "%s via %r" % (sent_as, smsc)
            for pdu, message in deliver_pdus([{"ID": "Text", "Buffer": "Hello, world!"}], sent_as, smsc):
                check_decoded("7-bit from " + tag, pdu, message, 0, "cp1252", number)
                # Without any service-centre information.
                bare = "00" + pdu[2 + 2 * int(pdu[:2], 16):]
                check_decoded("7-bit bare from " + tag, bare, message, 0, "cp1252", number)
    for pdu, message in deliver_pdus([{"ID": "Text", "Buffer": latin}], "+15550100999", ""):
        check_decoded("7-bit alphabet", pdu, message, 0, "cp1252", "+15550100999")
    for pdu, message in deliver_pdus([{"ID": "Text", "Buffer": "Price: 5€ [a] {b} ~c~ \\ ^ |"}], "12345", ""):
        check("extension table travels as escapes", message["Coding"], "Default_No_Compression")
        check_decoded("7-bit extension table", pdu, message, 0, "cp1252", "12345")
        check_decoded("7-bit extension table (IRA)", pdu, message, 2, "cp1252", "12345")
    for pdu, message in deliver_pdus([{"ID": "ConcatenatedTextLong", "Buffer": latin * 3}], "+15550100999", ""):
        check_decoded("7-bit 8-bit-reference part", pdu, message, 0, "cp1252", "+15550100999")
    for pdu, message in deliver_pdus([{"ID": "ConcatenatedTextLong16bit", "Buffer": latin * 3}], "Velmira", ""):
        check_decoded("7-bit 16-bit-reference part", pdu, message, 0, "cp1252", "Velmira")
    cyrillic = "Привет, мир! Съешь же ещё этих мягких французских булок. 0123"
    for pdu, message in deliver_pdus([{"ID": "Text", "Buffer": cyrillic}], "+15550100999", "+4412345678", unicode=True):
        check_decoded("UCS2 Cyrillic", pdu, message, 6, "cp1251", "+15550100999")
    for pdu, message in deliver_pdus([{"ID": "ConcatenatedTextLong16bit", "Buffer": cyrillic * 3}], "12345", "",
                                     unicode=True):
        check_decoded("UCS2 16-bit-reference part", pdu, message, 6, "cp1251", "12345")
    for pdu, message in deliver_pdus([{"ID": "ConcatenatedTextLong", "Buffer": "Grüße € — "* 20}], "12345", "",
                                     unicode=True):
        check_decoded("UCS2 under a one-byte set", pdu, message, 1, "cp1252", "12345")
    data = [bytes(range(256))[:130], bytes(range(130, 256)) + b"\x00\x00"]
    for pdu, message in deliver_pdus([{"ID": "ConcatenatedTextLong", "Buffer": "x" * 200}], "+15550100999", "",
                                     coding="8bit", data=data):
        check_decoded("8-bit part", pdu, message, 0, None, "+15550100999")
    for pdu, message in deliver_pdus([{"ID": "Text", "Buffer": "x"}], "12345", "", coding="8bit",
                                     data=[b"\x00\xff\x80AB"]):
        check_decoded("8-bit", pdu, message, 1, None, "12345")


# --- septets and GSM codes: the same text through both -----------------

def check_septets():
    rng = random.Random(5)
    extension = "€[]{}~|^\\"  # each an escape and its code: two septets
    alphabet = "@£$¥èéùìòÇØøÅåÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà\r\n"
    texts = [alphabet, alphabet + extension, "x[y]z", "{", extension]
    texts += ["".join(rng.choice(alphabet + extension) for _ in range(n)) for n in (1, 6, 7, 8, 9, 15, 16, 17, 80, 100)]
    for text in texts:
        septets = len(text) + sum(1 for c in text if c in extension)
        message = gammu.EncodeSMS({"Class": -1, "Entries": [{"ID": "Text", "Buffer": text}]})[0]
        message["Number"] = "12345"
        message["SMSC"] = {"Location": 0, "Number": "", "Validity": "NA", "Format": "Text", "Name": "",
                           "DefaultNumber": ""}
        pdu = gammu.EncodePDU(message, Layout="Submit").hex().upper()
        decoded = gammu.DecodePDU(bytes.fromhex(pdu))
        # gammu counts the escapes of the extension table as characters of
        # their own when it decodes, and pads the text with that many NULs.
        if decoded["Text"] != text + "\x00" * (septets - len(text)):
            failures.append("gammu did not keep the text %r" % text)
            continue
        # The user data is the tail of the PDU; its length octet is right before it.
        utf8 = text.encode("cp1252").hex().upper()
        codes = codec("gsm-hex", "--hex", utf8)["hex"]
        check("GSM codes of %r via to-phone" % text[:20],
              codec("to-phone", "--charset", "0", "--hex", utf8)["hex"], codes)
        ours = codec("pack", codes)
        packed = ours["hex"]
        check("septet count of %r" % text[:20], int(ours["septets"]), septets)
        check("packed septets of %r" % text[:20], pdu[-len(packed):], packed)
        check("user data length of %r" % text[:20], int(pdu[-len(packed) - 2:-len(packed)], 16), septets)
        check("unpacked septets of %r" % text[:20], codec("unpack", packed, str(septets))["codes-hex"], codes)


# --- Smart Messaging payloads: ours inside a SUBMIT, gammu decodes ------

def submit_8bit(user_data, first_octet="51"):
    return "00%s000B915155100099F900F5A7%02X%s" % (first_octet, len(user_data) // 2, user_data)


NOTE_NAMES = {0: "Pause", 1: "C", 2: "Cis", 3: "D", 4: "Dis", 5: "E", 6: "F", 7: "Fis", 8: "G", 9: "Gis",
              10: "A", 11: "Ais", 12: "H"}
DURATIONS = {0: "Full", 1: "1_2", 2: "1_4", 3: "1_8", 4: "1_16", 5: "1_32"}
SPECS = {0: "NoSpecialDuration", 1: "DottedNote", 2: "DoubleDottedNote", 3: "Length_2_3"}
SCALES = {0: 440, 1: 880, 2: 1760, 3: 3520}


def check_ring_tones():
    tones = [
        # (RTTTL, title, tempo, [(note, duration, specifier, scale)])
        ("Test:d=4,o=5,b=63:8c,8d,8e", "Test", 63, [(1, 3, 0, 1), (3, 3, 0, 1), (5, 3, 0, 1)]),
        ("Octaves:d=8,o=6,b=180:c,c5,c7,4c4,p", "Octaves", 180,
         [(1, 3, 0, 2), (1, 3, 0, 1), (1, 3, 0, 3), (1, 2, 0, 0), (0, 3, 0, 2)]),
        ("Specials:d=16,o=5,b=125:8c#.6,8c#6.,2b;,32a&,1p,g#5.,f#,d#,a#", "Specials", 125,
         [(2, 3, 1, 2), (2, 3, 1, 2), (12, 1, 2, 1), (10, 5, 3, 1), (0, 0, 0, 1), (9, 4, 1, 1), (7, 4, 0, 1),
          (4, 4, 0, 1), (11, 4, 0, 1)]),
        ("Longer title here:b=900:e", "Longer tit", 900, [(5, 2, 0, 1)]),
        ("Nearest:b=120:e", "Nearest", 125, [(5, 2, 0, 1)]),
    ]
    for text, title, tempo, notes in tones:
        payload = codec("ringtone", text)["hex"]
        sms = gammu.DecodePDU(bytes.fromhex(submit_8bit("06050415810000" + payload)))
        check("ring tone port header of %s" % title, sms["UDH"]["Type"], "NokiaRingtone")
        entries = gammu.DecodeSMS([sms])["Entries"]
        ring = entries[0]["Ringtone"]
        check("ring tone title %s" % title, ring["Name"], title)
        got = [(n["Note"], n["Duration"], n["DurationSpec"], n["Scale"], n["Tempo"]) for n in ring["Notes"]]
        want = [(NOTE_NAMES[v], DURATIONS[d], SPECS[s], SCALES[sc], tempo) for v, d, s, sc in notes]
        check("ring tone notes of %s" % title, got, want)


def xpm_rows(bitmap):
    rows = [line.decode() for line in bitmap["XPM"][3:]]
    return [[c == "#" for c in row] for row in rows]


def bits_to_hex(black):
    digits = ""
    for row in black:
        padded = list(row) + [False] * (72 - len(row))
        for x in range(0, 72, 4):
            digits += "%X" % sum(8 >> i for i in range(4) if padded[x + i])
    return digits


def check_bitmaps(workdir):
    rng = random.Random(11)
    rc = os.path.join(workdir, "gammurc")
    os.makedirs(os.path.join(workdir, "dummy"), exist_ok=True)
    with open(rc, "w") as f:
        f.write("[gammu]\ndevice = %s\nmodel = dummy\nconnection = none\n" % os.path.join(workdir, "dummy"))
    gammu_cli = shutil.which("gammu")
    if not gammu_cli:
        raise RuntimeError("the gammu command line is not installed")

    def gammu_payload(kind, bmp, *extra):
        run = subprocess.run([gammu_cli, "-c", rc, "displaysms", kind, "12345", bmp] + list(extra),
                             capture_output=True, text=True)
        if run.returncode != 0:
            raise RuntimeError("gammu displaysms %s failed: %s" % (kind, run.stderr + run.stdout))
        return "".join(line.split(":", 1)[1].strip() for line in run.stdout.splitlines()
                       if line.startswith("Data PDU"))

    patterns = {
        "diagonals": lambda x, y: (x + y) % 5 == 0,
        "frame": lambda x, y: x in (0, 71) or y in (0, 13, 27),
        "noise": lambda x, y: rng.random() < 0.4,
    }
    for name, ink in patterns.items():
        black = [[bool(ink(x, y)) for x in range(72)] for y in range(28)]
        gif = os.path.join(workdir, name + ".gif")
        # Index 2 is nearly black and index 3 transparent: both read as white.
        rows = [[1 if b else rng.choice((0, 0, 2, 3)) for b in row] for row in black]
        gammu_images.write_gif(gif, rows, [(255, 255, 255), (0, 0, 0), (1, 0, 0), (0, 0, 0)], transparent=3)
        picture = codec("bitmap", gif, "28")["hex"]
        logo = codec("bitmap", gif, "14")["hex"]
        check("bitmap of %s" % name, picture, bits_to_hex(black))

        # Byte for byte against the gammu command line's own encoders.
        bmp = os.path.join(workdir, name + ".bmp")
        gammu_images.write_bmp(bmp, black)
        gammu_images.write_bmp(bmp + "14.bmp", black[:14])
        check("picture %s against gammu" % name, "3002010000481C01" + picture, gammu_payload("PICTURE", bmp))
        check("operator logo %s against gammu" % name, "32F45100480E01" + logo,
              gammu_payload("OPERATOR", bmp + "14.bmp", "-netcode", "234 15"))
        check("group logo %s against gammu" % name, "00480E01" + logo, gammu_payload("CALLER", bmp + "14.bmp"))

        # Our payloads in SUBMIT PDUs with the senders' port headers.
        sms = gammu.DecodePDU(bytes.fromhex(submit_8bit("06050415820000" + "32F451" + "00480E01" + logo)))
        bitmap = gammu.DecodeSMS([sms])["Entries"][0]["Bitmap"][0]
        check("operator logo %s pixels" % name, xpm_rows(bitmap), black[:14])
        # A picture message in three parts as the phone sender lays them out:
        # version, a text item, the bitmap item, then the rows in three pieces.
        for text in ("", "Hi there"):
            pieces = [picture[0:170], picture[170:340], picture[340:504]]
            pieces[0] = ("30" + "00" + "%04X" % len(text) + text.encode("ascii").hex().upper()
                         + "02010000481C01" + pieces[0])
            messages = [gammu.DecodePDU(bytes.fromhex(submit_8bit("0B0504158A00000003010301"[:-2] + "%02X" % (n + 1)
                                                                  + piece)))
                        for n, piece in enumerate(pieces)]
            entries = gammu.DecodeSMS(messages)["Entries"]
            check("picture %s pixels" % name, xpm_rows(entries[0]["Bitmap"][0]), black)
            check("picture %s text" % name, entries[0]["Bitmap"][0]["Text"], text)


def main():
    global CODEC
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        print("FAIL: give the path of a built velmira-codec")
        return 2
    CODEC = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="velmira-gammu-") as workdir:
        check_received_messages()
        check_septets()
        check_ring_tones()
        check_bitmaps(workdir)
    for failure in failures:
        print("MISMATCH " + failure)
    print("%d checks passed, %d failed (gammu %s)" % (passed, len(failures), gammu.Version()[0]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
