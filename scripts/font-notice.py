#!/usr/bin/env python3
"""Prints the copyright and licence notices a TrueType/OpenType font file
carries in its name table (name IDs 0, 13 and 14), one a line, as the font's
makers wrote them. Used when the program's licence texts are collected.

Usage: font-notice.py FONT.ttf
"""
import struct
import sys


def notices(path):
    with open(path, 'rb') as f:
        data = f.read()
    num_tables = struct.unpack_from('>H', data, 4)[0]
    for i in range(num_tables):
        tag, _, offset, _ = struct.unpack_from('>4sLLL', data, 12 + 16 * i)
        if tag == b'name':
            break
    else:
        raise SystemExit(f'{path}: no name table')
    _, count, strings = struct.unpack_from('>HHH', data, offset)
    found = {}
    for i in range(count):
        platform, encoding, language, name_id, length, start = struct.unpack_from('>6H', data, offset + 6 + 12 * i)
        # Windows, Unicode BMP, US English: the entries every font has.
        if platform == 3 and encoding == 1 and language == 0x409 and name_id in (0, 13, 14):
            at = offset + strings + start
            found[name_id] = data[at:at + length].decode('utf-16-be')
    return [found[i] for i in (0, 13, 14) if i in found]


if __name__ == '__main__':
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    print('\n'.join(notices(sys.argv[1])))
