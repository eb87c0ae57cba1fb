#!/usr/bin/python3
"""Makes the PDUs a phone stores for given messages, with python-gammu, so the
simulated phone holds messages that an independent implementation encoded.

Reads a JSON array on stdin; each message:
  {"folder": "Inbox" (SMS-DELIVER), "Sent" (SMS-SUBMIT) or "StatusReport"
   (an SMS-STATUS-REPORT: gammu cannot encode one, so it is put together here
   and gammu must read it back as a status report for the number),
   "number": "+4917...", "text": "...", "unicode": false, "flash": false,
   "stamp": "yyyymmddhhnnss" (the centre's time stamp of a DELIVER),
   "data": hex octets: 8-bit data in place of the text (a ring tone, say),
   "udh": hex user data header, its length octet first, before the data}
Writes a JSON array: for each message the list of its PDUs (upper-case hex,
service-centre information first), several when gammu splits a long text
into concatenated parts. Run with Debian's /usr/bin/python3."""
import datetime
import json
import sys

import gammu

SMSC = "+491710760000"


def semi_octets(digits):
    digits += "F" * (len(digits) % 2)
    return "".join(digits[i + 1] + digits[i] for i in range(0, len(digits), 2))


def address(number):
    digits = number.lstrip("+")
    return "%02X%s%s" % (len(digits), "91" if number.startswith("+") else "81", semi_octets(digits))


def status_report(message):
    stamp = message.get("stamp", "20240301102030")[2:] + "00"  # the time zone octet: GMT
    centre = "91" + semi_octets(SMSC.lstrip("+"))
    # First octet 06 (TP-MTI 10), TP-MR, TP-RA, TP-SCTS, TP-DT, TP-ST 00 (delivered).
    pdu = ("%02X" % (len(centre) // 2) + centre + "06" + "2A" + address(message["number"])
           + semi_octets(stamp) + semi_octets(stamp) + "00")
    decoded = gammu.DecodePDU(bytes.fromhex(pdu), SMSC=True)
    if decoded["Type"] != "Status_Report" or decoded["Number"] != message["number"]:
        raise SystemExit("gammu does not read the status report back: %r" % decoded)
    return [pdu]


def pdus(message):
    if message.get("folder") == "StatusReport":
        return status_report(message)
    if message.get("data"):
        return eight_bit(message)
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


def eight_bit(message):
    """One message of 8-bit data, behind the user data header given; gammu
    must read the header back (a ring tone's port as a Nokia ring tone)."""
    sms = gammu.EncodeSMS({"Entries": [{"ID": "Text", "Buffer": "x"}]})[0]
    header = bytes.fromhex(message.get("udh", ""))
    sms["UDH"] = dict(sms["UDH"], Type="UserUDH" if header else "NoUDH", Text=header)
    sms["Coding"] = "8bit"
    sms["Text"] = bytes.fromhex(message["data"])
    submit = message.get("folder") == "Sent"
    sms["Number"] = message["number"]
    sms["Type"] = "Submit" if submit else "Deliver"
    sms["SMSC"] = {"Location": 0, "Number": SMSC, "Validity": "NA", "Format": "Text",
                   "Name": "", "DefaultNumber": ""}
    sms["DateTime"] = datetime.datetime.strptime(message.get("stamp", "20240301102030"), "%Y%m%d%H%M%S")
    layout = "Submit" if submit else "Deliver"
    pdu = gammu.EncodePDU(sms, Layout=layout).hex().upper()
    decoded = gammu.DecodePDU(bytes.fromhex(pdu), SMSC=True)
    if decoded["Coding"] != "8bit" or decoded["Text"] != sms["Text"]:
        raise SystemExit("gammu does not read the 8-bit message back: %r" % decoded)
    return [pdu]


def main():
    json.dump([pdus(m) for m in json.load(sys.stdin)], sys.stdout)


if __name__ == "__main__":
    main()
