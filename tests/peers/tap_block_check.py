"""Reads TAP (IXO) transaction blocks as written on the line and checks each
the way a paging terminal does, after the Telocator Alphanumeric Protocol:
STX, the fields each ended by CR, ETX, three checksum characters and CR;
seven-bit characters only; the checksum the sum of every character from STX
through ETX, its low twelve bits as three groups of four bits plus '0'.

Input: one block a line, as hex. Output: one JSON object a line, with "ok",
the "fields" (as text) and, when not ok, the "error".
"""
import json
import sys


def check(block):
    if not block or block[0] != 0x02:
        return {"ok": False, "error": "no STX"}
    if any(b > 0x7F for b in block):
        return {"ok": False, "error": "a character beyond seven bits"}
    etx = block.find(b"\x03")
    if etx < 0:
        return {"ok": False, "error": "no ETX"}
    body = block[1:etx]
    if not body.endswith(b"\r"):
        return {"ok": False, "error": "last field without CR"}
    fields = body[:-1].split(b"\r")
    tail = block[etx + 1:]
    if len(tail) != 4 or tail[3:] != b"\r":
        return {"ok": False, "error": "checksum not three characters and CR"}
    total = sum(block[:etx + 1]) & 0xFFF
    expected = bytes([0x30 + ((total >> 8) & 0xF), 0x30 + ((total >> 4) & 0xF), 0x30 + (total & 0xF)])
    if tail[:3] != expected:
        return {"ok": False, "error": "checksum %r, expected %r" % (tail[:3], expected)}
    return {"ok": True, "fields": [f.decode("ascii") for f in fields]}


for line in sys.stdin:
    line = line.strip()
    if line:
        print(json.dumps(check(bytes.fromhex(line))))
