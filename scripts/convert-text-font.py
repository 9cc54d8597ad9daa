#!/usr/bin/env python3
"""Converts Terminus Font's bold 8 x 16 face into platform/font8x16.cpp.

Run once to make the text font; the file it writes is the font's source from
then on (glyphs are mended there, by hand), so running this again overwrites
those mends. The build never needs it, nor the package it reads:

    apt-get install xfonts-terminus
    scripts/convert-text-font.py /usr/share/fonts/X11/misc/ter-u16b_unicode.pcf.gz

Each code page 437 code takes the glyph of its Unicode character, as
platform/cp437.h names it (byte 0 takes the space's).
"""
import gzip
import re
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS = 1 << 2, 1 << 3, 1 << 5


def pcf_glyphs(path):
    """{code point: list of 16 row bytes} of an 8 x 16 PCF font."""
    data = gzip.open(path).read()
    if data[:4] != b'\x01fcp':
        sys.exit(f'{path}: not a PCF font')
    count = struct.unpack('<I', data[4:8])[0]
    tables = {}
    for i in range(count):
        kind, _fmt, _size, offset = struct.unpack('<IIII', data[8 + 16 * i:24 + 16 * i])
        tables[kind] = offset

    def table(kind):
        offset = tables[kind]
        fmt = struct.unpack('<I', data[offset:offset + 4])[0]
        return fmt, '>' if fmt & 4 else '<', offset + 4

    fmt, order, at = table(PCF_METRICS)
    metrics = []
    if fmt & 0x100:  # compressed metrics, one byte each
        n = struct.unpack(order + 'H', data[at:at + 2])[0]
        for i in range(n):
            left, right, width, ascent, descent = (b - 0x80 for b in data[at + 2 + 5 * i:at + 7 + 5 * i])
            metrics.append((right - left, ascent + descent))
    else:
        n = struct.unpack(order + 'I', data[at:at + 4])[0]
        for i in range(n):
            left, right, width, ascent, descent, _ = struct.unpack(order + 'hhhhhH', data[at + 4 + 12 * i:at + 16 + 12 * i])
            metrics.append((right - left, ascent + descent))

    fmt, order, at = table(PCF_BITMAPS)
    if not fmt & 8:
        sys.exit('bitmaps with the least significant bit first are not handled')
    n = struct.unpack(order + 'I', data[at:at + 4])[0]
    offsets = struct.unpack(order + f'{n}I', data[at + 4:at + 4 + 4 * n])
    bitmaps = at + 4 + 4 * n + 16
    pad = 1 << (fmt & 3)

    fmt, order, at = table(PCF_BDF_ENCODINGS)
    first_col, last_col, first_row, last_row, _ = struct.unpack(order + '5H', data[at:at + 10])
    cols = last_col - first_col + 1
    entries = cols * (last_row - first_row + 1)
    index = struct.unpack(order + f'{entries}H', data[at + 10:at + 10 + 2 * entries])
    glyphs = {}
    for i, g in enumerate(index):
        if g == 0xFFFF:
            continue
        width, height = metrics[g]
        if (width, height) != (8, 16):
            sys.exit(f'glyph {g} is {width} x {height}, not 8 x 16')
        code = (first_row + i // cols) << 8 | (first_col + i % cols)
        start = bitmaps + offsets[g]
        glyphs[code] = [data[start + row * pad] for row in range(16)]
    return glyphs


def cp437_unicode():
    """The Unicode character of each code page 437 byte, from platform/cp437.h."""
    text = (ROOT / 'platform/cp437.h').read_text()
    upper = re.search(r'upper_half\[128\] = \{(.*?)\};', text, re.S).group(1)
    control = re.search(r'control_glyphs\[32\] = \{(.*?)\};', text, re.S).group(1)
    hexes = lambda block: [int(h, 16) for h in re.findall(r'0x([0-9A-Fa-f]{4})', block)]
    table = hexes(control) + list(range(32, 127)) + [0x2302] + hexes(upper)
    assert len(table) == 256
    return table


def label(code, unicode):
    names = {0: '00', 32: '20 sp', 255: 'FF nbsp'}
    return names.get(code, f'{code:02X} {chr(unicode[code])}')


def sheet(glyphs, unicode):
    lines = []
    for first in range(0, 256, 8):
        codes = range(first, first + 8)
        lines.append('    // ' + ''.join(label(c, unicode).ljust(9) for c in codes).rstrip())
        for row in range(16):
            pictures = (format(glyphs[c][row], '08b').replace('0', '.').replace('1', 'X') for c in codes)
            lines.append('    "' + ' '.join(pictures) + '",')
        lines.append('')
    return '\n'.join(lines[:-1])


HEAD = '''\
// The text font, 8 x 16, drawn here as pictures (see font_sheet.h): all 256
// codes of code page 437, in code order, eight to a band.
//
// Converted by scripts/convert-text-font.py from the bold 8 x 16 face of
// Terminus Font (Debian package xfonts-terminus, ter-u16b), each code taking
// the glyph of its Unicode character, and mended here since. This file is a
// Modified Version of that font and so is licensed under the SIL Open Font
// License, Version 1.1 (platform/font8x16-OFL.txt), not under the program's
// own terms; it is not "Terminus Font", a Reserved Font Name.
//
//   Copyright (c) 2010-2014 Dimitar Toshkov Zhekov,
//   with Reserved Font Name "Terminus Font".
//
// Letters stand on rows 2 to 11 (capitals) or 5 to 11 (x-height), descenders
// reach row 14; vertical strokes are two pixels wide. Box drawing lines run
// through columns 3-4 and rows 7-8 (single) or columns 1-2 and 4-5 and rows
// 5-6 and 9-10 (double) out to the cell's edges, so they join from cell to
// cell; blocks and shades fill the cell edge to edge.
#include "platform/font8x16.h"

#include <array>

#include "platform/font_sheet.h"

namespace platform {

namespace {

constexpr std::size_t GLYPH_ROWS = TEXT_FONT_HEIGHT;

constexpr const char* sheet[] = {
'''

TAIL = '''
};

constexpr std::array<font_sheet::glyph<GLYPH_ROWS>, 256> font = font_sheet::pictures<GLYPH_ROWS, 256>(sheet);

}  // namespace

const std::uint8_t* text_font_glyph(unsigned char c) { return font[c].data(); }

}  // namespace platform
'''


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source = pcf_glyphs(sys.argv[1])
    unicode = cp437_unicode()
    missing = [f'{c:02X} (U+{u:04X})' for c, u in enumerate(unicode) if u not in source]
    if missing:
        sys.exit('the font lacks ' + ', '.join(missing))
    glyphs = [source[u] for u in unicode]
    (ROOT / 'platform/font8x16.cpp').write_text(HEAD + sheet(glyphs, unicode) + TAIL)


if __name__ == '__main__':
    main()
