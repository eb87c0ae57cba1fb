#!/usr/bin/python3
"""Makes the PDUs a phone stores for given messages, with python-gammu, so the
simulated phone holds messages that an independent implementation encoded.

Reads a JSON array on stdin; each message:
  {"folder": "Inbox" (SMS-DELIVER) or "Sent" (SMS-SUBMIT),
   "number": "+4917...", "text": "...", "unicode": false, "flash": false,
   "stamp": "yyyymmddhhnnss" (the centre's time stamp of a DELIVER)}
Writes a JSON array: for each message the list of its PDUs (upper-case hex,
service-centre information first), several when gammu splits a long text
into concatenated parts. Run with Debian's /usr/bin/python3."""
import datetime
import json
import sys

import gammu

SMSC = "+491710760000"


def pdus(message):
    long_text = len(message["text"]) > (70 if message.get("unicode") else 160)
    parts = gammu.EncodeSMS({
        "Class": 0 if message.get("flash") else -1,
        "Unicode": bool(message.get("unicode")),
        "Entries": [{"ID": "ConcatenatedTextLong" if long_text else "Text",
                     "Buffer": message["text"]}],
    })
    submit = message.get("folder") == "Sent"
    stamp = datetime.datetime.strptime(message.get("stamp", "20240301102030"), "%Y%m%d%H%M%S")
    result = []
    for part in parts:
        part["Number"] = message["number"]
        part["Type"] = "Submit" if submit else "Deliver"
        part["SMSC"] = {"Location": 0, "Number": SMSC, "Validity": "NA", "Format": "Text",
                        "Name": "", "DefaultNumber": ""}
        part["DateTime"] = stamp
        layout = "Submit" if submit else "Deliver"
        result.append(gammu.EncodePDU(part, Layout=layout).hex().upper())
    return result


def main():
    json.dump([pdus(m) for m in json.load(sys.stdin)], sys.stdout)


if __name__ == "__main__":
    main()
