#!/usr/bin/python3
"""Decodes SMS-SUBMIT PDUs with python-gammu, to cross-check what a phone
received. Reads one PDU a line (hex, with the leading SMSC octet) on stdin and
writes JSON: "messages" (each PDU on its own) and "linked" (the PDUs linked
into whole messages and decoded as such: ring tones, logos, pictures).
Run with /usr/bin/python3 (Debian's gammu module)."""
import binascii
import datetime
import json
import sys

import gammu


def plain(value):
    """Makes gammu's results printable as JSON."""
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, bytes):
        return value.decode("latin-1")
    if isinstance(value, (datetime.datetime, datetime.date)):
        return value.isoformat()
    return value


def main():
    messages = []
    for line in sys.stdin:
        line = line.strip()
        if line:
            messages.append(gammu.DecodePDU(binascii.unhexlify(line), SMSC=True))
    linked = []
    for group in gammu.LinkSMS([[m] for m in messages]):
        try:
            linked.append(gammu.DecodeSMS(group))
        except gammu.GSMError as error:
            linked.append({"Error": str(error)})
    json.dump({"messages": plain(messages), "linked": plain(linked)}, sys.stdout)


if __name__ == "__main__":
    main()
