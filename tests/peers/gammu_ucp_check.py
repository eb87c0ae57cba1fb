#!/usr/bin/python3
"""Decodes what a UCP centre received for Smart Messaging, independently.

Each line of stdin holds one frame's XSer and message fields (hex, separated
by a blank). The user-data header is taken from XSer's element of type 01;
with the message it makes the user data of an 8-bit SMS-SUBMIT PDU, which
python-gammu decodes (parts joined by gammu.LinkSMS). Prints one JSON object:
the header types gammu saw and the decoded entries (ring tone notes, bitmap
size, network code and black pixels).
"""
import json
import sys

import gammu


def xser_udh(xser):
    """The GSM user-data header of an XSer field (elements: type, length, data)."""
    pos = 0
    while pos + 4 <= len(xser):
        kind = xser[pos:pos + 2]
        length = int(xser[pos + 2:pos + 4], 16)
        data = xser[pos + 4:pos + 4 + 2 * length]
        if len(data) != 2 * length:
            raise ValueError("XSer element cut short")
        if kind == "01":
            return data
        pos += 4 + 2 * length
    raise ValueError("XSer has no user-data header element")


def gammu_order(udh):
    """The same information elements with the port element first.

    gammu recognises Smart Messaging headers by their exact bytes and knows
    the picture header only as port element, then concatenation element; a
    phone reads the elements in any order (GSM 03.40), so only their order
    is changed here, never their content."""
    body = udh[2:]
    if int(udh[:2], 16) * 2 != len(body):
        raise ValueError("header length octet does not match")
    elements = []
    pos = 0
    while pos < len(body):
        length = int(body[pos + 2:pos + 4], 16)
        elements.append(body[pos:pos + 4 + 2 * length])
        pos += 4 + 2 * length
    if pos != len(body):
        raise ValueError("header element cut short")
    elements.sort(key=lambda e: 0 if e[:2] == "05" else 1)
    return udh[:2] + "".join(elements)


def submit_pdu(udh, message):
    user_data = udh + message
    number = "0123"
    address = "%02X81" % len(number) + "".join(
        number[i + 1] + number[i] for i in range(0, len(number), 2))
    # No SMSC, SUBMIT with header indicator, reference 0, PID 0, 8-bit class 1.
    return "00" "41" "00" + address + "00" "F5" + "%02X" % (len(user_data) // 2) + user_data


def xpm_size_and_black(xpm):
    rows = [r.decode() if isinstance(r, bytes) else r for r in xpm]
    width, height, colours, _ = (int(v) for v in rows[0].split()[:4])
    palette = {}
    for line in rows[1:1 + colours]:
        palette[line[0]] = "black" in line.lower() or "#000000" in line
    pixels = rows[1 + colours:1 + colours + height]
    black = [[x, y] for y, row in enumerate(pixels) for x, c in enumerate(row) if palette.get(c)]
    return width, height, black


def summary(entry):
    out = {"id": entry["ID"]}
    tone = entry.get("Ringtone")
    if tone:
        out["ringtone"] = {
            "name": tone["Name"],
            "notes": ["%s %s %d %s" % (n["Note"], n["Duration"], n["Scale"], n["DurationSpec"])
                      for n in tone["Notes"] if n["Type"] == "Note"],
        }
    for bitmap in entry.get("Bitmap") or []:
        width, height, black = xpm_size_and_black(bitmap["XPM"])
        out["bitmap"] = {
            "type": bitmap["Type"],
            "width": width,
            "height": height,
            "network": bitmap.get("NetworkCode", ""),
            "black": black,
        }
    return out


def main():
    messages = []
    for line in sys.stdin.read().split("\n"):
        if not line.strip():
            continue
        xser, message = line.split()
        messages.append([gammu.DecodePDU(bytes.fromhex(submit_pdu(gammu_order(xser_udh(xser)), message)))])
    headers = [m[0]["UDH"]["Type"] for m in messages]
    linked = gammu.LinkSMS(messages) if len(messages) > 1 else messages
    entries = []
    for parts in linked:
        decoded = gammu.DecodeSMS(parts)
        if decoded:
            entries += [summary(e) for e in decoded["Entries"]]
    print(json.dumps({"headers": headers, "entries": entries}))


if __name__ == "__main__":
    main()
