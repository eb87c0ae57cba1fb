#!/usr/bin/python3
"""Reads numbers written as people write them, one a line, and prints each
in E.164 form as libphonenumber (python3-phonenumbers) parses it, or
"invalid" when it cannot. A number that begins with "00" is read as one
that begins with "+", as a phone dialling it from abroad does."""
import sys

import phonenumbers

for line in sys.stdin.read().splitlines():
    text = line.strip()
    if text.startswith("00"):
        text = "+" + text[2:]
    try:
        parsed = phonenumbers.parse(text, None)
        print(phonenumbers.format_number(parsed, phonenumbers.PhoneNumberFormat.E164))
    except phonenumbers.NumberParseException:
        print("invalid")
