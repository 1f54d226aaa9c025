#!/usr/bin/env python3
"""Writes the ElectricImage files the codec's tests read, each with the image
it is meant to decode to, from the file layout alone: this script shares no
code with the codec, so the two check each other.

    make_fixtures.py DIR           write the fixtures into DIR
    make_fixtures.py --check DIR   exit 1 unless DIR holds exactly what
                                   would be written

DIR receives <name>.ei files, <name>.f<frame>.expected images and cases.txt,
one tab-separated line per case:

    file    frame    result    message

`frame` is the frame the user picks (1 for files of one frame), `result` the
reader's result code, `message` the text of the alert it shows, or "-".

An .expected image is "EIEXPECT", then little-endian 32-bit mode, width,
height and planes, then for indexed images (mode 2) the red, green and blue
tables of 256 entries each, then the samples plane after plane, rows top down
(planes: the index; grey; or red, green, blue and alpha).
"""

import math
import os
import random
import struct
import sys

GREY, INDEXED, RGB = 1, 2, 3
INF = math.inf
NAN = math.nan

ERR2 = "Unknown frame packing, contact author"
ERR3 = "Unknown alpha depth, contact author"
ERR4 = "Unknown bit depth, contact author"
ERR6 = "Internal plane depth error"
ERR1 = "File error while skipping unread frames"


# ---------------------------------------------------------------- file layout

def file_header(version, frame_count):
    return struct.pack(">HI", version, frame_count)


def frame_header(width, height, depth, frame_type, packing, data_length, colors,
                 alpha=0, top=0, left=0, bottom=None, right=None, leading=b"\x5a\xa5\x01\x02"):
    if bottom is None:
        bottom = top + height
    if right is None:
        right = left + width
    header = leading + struct.pack(">HHhhBBhhhhBBIHH", 0x1111, 0x2222, height, width, depth, frame_type,
                                   top, left, bottom, right, packing, alpha, data_length, colors, 0x3333)
    assert len(header) == 32
    return header


def pixel_bits(depth, alpha):
    return depth + alpha


def unit_size(bits):
    return 1 if bits < 8 else bits // 8


def row_size(bits, width):
    return (bits * width + 7) // 8 if bits < 8 else width * (bits // 8)


def f32(x):
    """x rounded to single precision."""
    if math.isnan(x) or math.isinf(x):
        return x
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        return math.copysign(INF, x)


def pack_row(values, bits, frame_type):
    """One row of pixel values as the file stores it."""
    if bits < 8:
        out = bytearray(row_size(bits, len(values)))
        per_byte = 8 // bits
        for x, v in enumerate(values):
            out[x // per_byte] |= v << (8 - bits * (x % per_byte + 1))
        return bytes(out)
    if bits == 8:
        return bytes(values)
    if bits == 16:
        return b"".join(struct.pack("<H", v) for v in values)
    if bits == 24:
        return b"".join(bytes(v) for v in values)
    if frame_type == 2:
        return b"".join(struct.pack("<f", v) for v in values)
    return b"".join(bytes(v) for v in values)  # alpha, red, green, blue


def units_of(data, unit):
    return [data[i:i + unit] for i in range(0, len(data), unit)]


def run_length(units):
    """Packets over a stream of units; they run on across row ends."""
    out = bytearray()
    i, n = 0, len(units)
    while i < n:
        run = 1
        while i + run < n and run < 128 and units[i + run] == units[i]:
            run += 1
        if run >= 2:
            out.append(run - 1)
            out += units[i]
            i += run
            continue
        end = i + 1
        while end < n and end - i < 128 and not (end + 1 < n and units[end] == units[end + 1]):
            end += 1
        out.append(127 + end - i)
        for u in units[i:end]:
            out += u
        i = end
    return bytes(out)


def run_length_decode(packets, unit, total):
    """The units a packet stream stands for; checks hand-made streams."""
    out = bytearray()
    i = 0
    while len(out) < total:
        c = packets[i]
        i += 1
        if c < 128:
            out += packets[i:i + unit] * (c + 1)
            i += unit
        else:
            out += packets[i:i + (c - 127) * unit]
            i += (c - 127) * unit
    return bytes(out[:total])


# ------------------------------------------------------------ what is meant

class Image:
    def __init__(self, mode, width, height, planes, lut=None):
        self.mode, self.width, self.height, self.planes = mode, width, height, planes
        self.samples = [[[0] * width for _ in range(height)] for _ in range(planes)]
        self.lut = lut

    def encode(self):
        out = bytearray(b"EIEXPECT")
        out += struct.pack("<iiii", self.mode, self.width, self.height, self.planes)
        if self.mode == INDEXED:
            for channel in range(3):
                out += bytes(entry[channel] for entry in self.lut)
        for plane in self.samples:
            for row in plane:
                out += bytes(row)
        return bytes(out)


def widen5(c):
    return (c << 3) | (c >> 2)


def range_scale(minimum, maximum):
    """The scale a range block promises; 0 calls for a measuring pass."""
    if minimum == INF or maximum == INF:
        return 0.0
    difference = f32(maximum - minimum)
    if not difference >= 0.000001:
        return 0.0
    return scale_of(minimum, maximum, difference)


def scale_of(minimum, maximum, difference):
    if math.isinf(difference):
        return f32(255.0 / (maximum - minimum))
    return f32(255.0 / difference)


def measured_scale(rows):
    finite = [v for row in rows for v in row if not (math.isnan(v) or math.isinf(v))]
    minimum = min(finite) if finite else INF
    maximum = max(finite) if finite else -INF
    difference = f32(maximum - minimum) if finite else -INF
    if difference > 0.000001:
        return minimum, scale_of(minimum, maximum, difference)
    return minimum, 1.0


def float_to_byte(v, minimum, scale):
    if math.isnan(v):
        return 0
    if math.isinf(v):
        return 255 if v > 0 else 0
    x = f32(f32(f32(v - minimum) * scale) + 0.5)
    if math.isnan(x) or x < 0:
        return 0
    if x > 255:
        return 255
    return int(x)


def expected_image(depth, alpha, frame_type, rows, table):
    """The image the reader hands the host for a frame of these rows."""
    bits = pixel_bits(depth, alpha)
    height, width = len(rows), len(rows[0])
    if frame_type == 2 and bits == 32:
        image = Image(GREY, width, height, 1)
        rows = [[f32(v) for v in row] for row in rows]
        minimum, maximum = f32(table[0]), f32(table[1])
        scale = range_scale(minimum, maximum)
        if scale == 0.0:
            minimum, scale = measured_scale(rows)
        for y, row in enumerate(rows):
            image.samples[0][y] = [float_to_byte(v, minimum, scale) for v in row]
        return image
    if bits <= 8:
        lut = [(0, 0, 0)] * 256
        for i, entry in enumerate(table[:256]):
            lut[i] = entry
        image = Image(GREY if frame_type == 2 else INDEXED, width, height, 1, lut)
        for y, row in enumerate(rows):
            image.samples[0][y] = list(row)
        return image
    planes = 4 if bits == 32 else 3
    image = Image(RGB, width, height, planes)
    for y, row in enumerate(rows):
        for x, v in enumerate(row):
            if bits == 16:
                rgb = (widen5((v >> 10) & 31), widen5((v >> 5) & 31), widen5(v & 31))
            elif bits == 24:
                rgb = v
            else:
                rgb = v[1:] + v[:1]  # alpha, red, green, blue to red, green, blue, alpha
            for p in range(planes):
                image.samples[p][y][x] = rgb[p]
    return image


# ------------------------------------------------------------------- frames

class Frame:
    """One frame: its pixel rows and how the file stores them."""

    def __init__(self, depth, frame_type, rows, alpha=0, packing=1, table=None, packets=None, data=None,
                 **header):
        self.depth, self.frame_type, self.rows, self.alpha = depth, frame_type, rows, alpha
        self.packing, self.table, self.header = packing, table, header
        if data is not None:  # bytes of a frame no reader should decode
            self.data = data
            return
        bits = pixel_bits(depth, alpha)
        data = b"".join(pack_row(row, bits, frame_type) for row in rows)
        if packing == 1:
            if packets is None:
                packets = run_length(units_of(data, unit_size(bits)))
            assert run_length_decode(packets, unit_size(bits), len(data)) == data
            data = packets
        self.data = data

    def table_bytes(self):
        if self.frame_type == 2:
            minimum, maximum = self.table
            return b"\0\0\0\0" + struct.pack("<ff", minimum, maximum)
        return b"".join(bytes(entry) for entry in self.table)

    def encode(self):
        header = dict(self.header)
        colors = header.pop("colors", 0 if self.frame_type == 2 else len(self.table))
        data_length = header.pop("data_length", len(self.data))
        height, width = len(self.rows), len(self.rows[0])
        return frame_header(width, height, self.depth, self.frame_type, self.packing, data_length, colors,
                            alpha=self.alpha, **header) + self.table_bytes() + self.data

    def expected(self):
        return expected_image(self.depth, self.alpha, self.frame_type, self.rows, self.table)


def ei_file(frames, version=5, frame_count=None):
    count = len(frames) if frame_count is None else frame_count
    return file_header(version, count) + b"".join(frame.encode() for frame in frames)


# ------------------------------------------------------------------ content

rng = random.Random(20240611)


def noise(n, bound):
    return [rng.getrandbits(16) % bound for _ in range(n)]


def palette(count):
    return [((i * 37) % 256, (i * 91 + 7) % 256, (255 - i) % 256) for i in range(count)]


def indexed_rows(width, height, bits):
    return [noise(width, 1 << bits) for _ in range(height)]


def banded_rows(width, height, bound):
    """Rows with runs and plain stretches, so both packet kinds appear."""
    rows = []
    for y in range(height):
        row = []
        while len(row) < width:
            if rng.getrandbits(1):
                row += [rng.getrandbits(8) % bound] * (1 + rng.getrandbits(3))
            else:
                row += noise(1 + rng.getrandbits(2), bound)
        rows.append(row[:width])
    return rows


def rgb_rows(width, height, channels):
    values = [tuple(noise(channels, 4)) for _ in range(5)]  # few colours: runs happen
    return [[values[rng.getrandbits(8) % len(values)] if rng.getrandbits(1) else tuple(noise(channels, 256))
             for _ in range(width)] for _ in range(height)]


def cases():
    """(file name, file bytes, [(frame, expected image or None, result, message)])"""
    out = []

    def good(name, frames, pick=1, **file_args):
        out.append((name, ei_file(frames, **file_args), [(pick, frames[pick - 1].expected(), 0, "-")]))

    def bad(name, data, result, message="-", pick=1):
        out.append((name, data, [(pick, None, result, message)]))

    # Indexed rows of every packed depth, at odd widths.
    good("indexed1_w13_raw", [Frame(1, 1, indexed_rows(13, 3, 1), packing=0, table=palette(2))])
    good("indexed1_w13_rle", [Frame(1, 1, banded_rows(13, 5, 2), table=palette(2))])
    good("indexed2_w7_rle", [Frame(2, 1, banded_rows(7, 4, 4), table=palette(4))])
    good("indexed4_w3_raw", [Frame(4, 1, indexed_rows(3, 2, 4), packing=0, table=palette(16))])
    good("indexed4_w3_rle", [Frame(4, 0, banded_rows(3, 6, 16), table=palette(16))])
    good("indexed8_w5_raw", [Frame(8, 1, indexed_rows(5, 3, 8), packing=0, table=palette(256))])
    good("indexed8_w11_rle", [Frame(8, 1, banded_rows(11, 9, 256), table=palette(256))])

    # Colour tables of 0, 2 and 300 entries.
    good("table_count0", [Frame(8, 1, indexed_rows(4, 2, 8), packing=0, table=[])])
    good("table_count2", [Frame(8, 1, banded_rows(6, 3, 2), table=palette(2))])
    good("table_count300", [Frame(8, 1, banded_rows(6, 3, 256), table=palette(300))])

    # Packets that cross rows, made by hand, at width 5. Row 0: a literal of
    # 1, 2, then a run of five 9s, three here and two on row 1; a literal of
    # 3, 4, 5, 6 ends row 1 and starts row 2, which a run of four 6s
    # completes; a run of 128 units (control 127) fills rows 3 to 27 and
    # three units of row 28; a one-unit literal (control 128) and a literal of
    # 128 units (control 255) run from row 28 into row 54, and a run of 4s
    # completes row 54.
    width = 5
    literal = [(i * 13 + 1) % 251 for i in range(128)]
    units = [1, 2, 9, 9, 9, 9, 9, 3, 4, 5, 6, 6, 6, 6, 6] + [8] * 128 + [7] + literal
    fill = (-len(units)) % width
    units += [4] * fill
    rows = [units[i:i + width] for i in range(0, len(units), width)]
    packets = bytes([129, 1, 2, 4, 9, 131, 3, 4, 5, 6, 3, 6, 127, 8, 128, 7, 255] + literal + [fill - 1, 4])
    good("cross_rows_unit1", [Frame(8, 1, rows, table=palette(256), packets=packets)])
    # The same kind of crossing with 3- and 4-byte units.
    good("cross_rows_rgb24", [Frame(24, 0, rgb_rows(7, 6, 3), table=palette(1))])
    good("cross_rows_argb32", [Frame(32, 0, rgb_rows(5, 7, 4), table=palette(1))])

    # 16-bit 5-5-5 words: 0x7FFF is white, 0x0421 is (8, 8, 8), bit 15 unused.
    words = [[0x7FFF, 0x0421, 0x8000, 0xFFFF, 0x7C00], [0x03E0, 0x001F, 0x1234, 0x1234, 0x1234]]
    good("rgb555_raw", [Frame(16, 0, words, packing=0, table=palette(1))])
    good("rgb555_rle", [Frame(16, 1, [noise(9, 1 << 16) for _ in range(4)] + [[0x0421] * 9], table=palette(1))])

    # 24-bit and 32-bit true colour; alpha depth 8 over depth 24 is 32 bits.
    good("rgb24_raw", [Frame(24, 0, rgb_rows(6, 4, 3), packing=0, table=palette(1))])
    good("argb32_raw", [Frame(32, 0, rgb_rows(6, 4, 4), packing=0, table=palette(1))])
    good("argb_alpha8_rle", [Frame(24, 1, rgb_rows(9, 5, 4), alpha=8, table=palette(3))])

    # Floating-point frames.
    specials = [0.5, 1.0, -0.1, 0.0, INF, -INF, NAN, 2.0, 0.25, 1e-8]
    good("float_range", [Frame(32, 2, [specials, [v / 10 for v in range(10)]], table=(0.0, 1.0))])
    spread = [[-3.0, 7.5, 0.0, 1.0, INF], [NAN, 2.5, -INF, 100.0, -2.0]]
    good("float_empty_range", [Frame(32, 2, spread, table=(4.0, 4.0))])
    good("float_all_equal", [Frame(32, 2, [[6.0] * 4] * 3, table=(6.0, 6.0))])
    good("float_infinite_maximum", [Frame(32, 2, spread, table=(0.0, INF))])
    good("float_wide_range", [Frame(32, 2, [[-3e38, 0.0, 3e38, 1e38], [-1e38, 5.0, -5.0, 2e38]],
                                    table=(-3e38, 3e38))])
    good("float_raw", [Frame(32, 2, [[1.5, 2.5], [3.5, 4.5]], packing=0, table=(1.0, 5.0))])
    # The last run of a measured frame claims 125 units more than the frame
    # holds; the second pass must start again from the first packet.
    f = lambda v: struct.pack("<f", v)
    packets = bytes([130]) + f(1.0) + f(3.0) + f(-1.0) + bytes([127]) + f(2.0)
    good("float_run_past_end", [Frame(32, 2, [[1.0, 3.0, -1.0], [2.0, 2.0, 2.0]], table=(0.0, 0.0),
                                      packets=packets)])

    # Several frames; a float frame that is not the last counts its range
    # block as four table entries.
    frames = [Frame(24, 0, rgb_rows(4, 3, 3), table=palette(1)),
              Frame(32, 2, [[0.0, 0.5, 1.0]], table=(0.0, 1.0), colors=4),
              Frame(8, 1, banded_rows(6, 2, 256), table=palette(300))]
    data = ei_file(frames)
    out.append(("frames3", data, [(f, frames[f - 1].expected(), 0, "-") for f in (1, 2, 3)]
                + [(4, None, -30500, "-")]))
    # A second frame that begins past the end of the file.
    frames = [Frame(8, 1, [[1, 2, 3]], table=palette(2), data_length=1 << 20), Frame(8, 1, [[1]], table=[])]
    out.append(("frames2_skip_past_end", ei_file(frames), [(2, None, -39, ERR1)]))

    good("version255", [Frame(8, 1, [[1, 2], [3, 4]], table=palette(5))], version=255)

    # Refused headers.
    one = [Frame(8, 1, [[1, 2], [3, 4]], table=palette(5))]
    bad("version256", ei_file(one, version=256), -30501)
    bad("frames0", ei_file(one, frame_count=0), -30501)
    bad("frame_type3", ei_file([Frame(8, 3, [[1, 2]], table=[])]), -30501)
    bad("data_length0", ei_file([Frame(8, 1, [[1, 2]], table=[], data_length=0)]), -30501)
    def raw(depth, frame_type, alpha=0, table=(), size=8):
        return ei_file([Frame(depth, frame_type, [[0, 0]], alpha=alpha, packing=0, table=table,
                              data=bytes(range(1, size + 1)))])
    bad("alpha8_depth16", raw(16, 0, alpha=8), -30501)
    bad("alpha4_depth24", raw(24, 0, alpha=4), -30501, ERR3)
    bad("packing2", ei_file([Frame(8, 1, [[1, 2]], packing=2, table=[])]), -30501, ERR2)
    bad("depth12", raw(12, 0), -30501, ERR4)
    bad("depth40", raw(40, 1), -30501, ERR4)
    bad("float_depth16", raw(16, 2, table=(0.0, 1.0)), -30501, ERR4)
    bad("float_depth24", raw(24, 2, table=(0.0, 1.0)), -30501, ERR4)
    bad("float_depth12", raw(12, 2, table=(0.0, 1.0)), 1, ERR6)
    bad("height0", ei_file([Frame(8, 1, [[1, 2]], table=[], bottom=0)]), -30501)
    bad("width_negative", ei_file([Frame(8, 1, [[1, 2]], table=[], left=10, right=4)]), -30501)
    bad("width32768", ei_file([Frame(8, 1, [[1, 2]], table=[], left=-16384, right=16384)]), -30501)

    # Files shorter than their headers claim.
    whole = ei_file([Frame(8, 1, banded_rows(16, 8, 256), table=palette(256))])
    bad("truncated_rows", whole[:-20], -30501)
    bad("truncated_table", whole[:6 + 32 + 100], -30501)
    bad("truncated_header", whole[:20], -30501)
    raw = ei_file([Frame(24, 0, rgb_rows(8, 8, 3), packing=0, table=palette(1))])
    bad("truncated_raw_rows", raw[:-1], -30501)
    # 48 bytes that declare 32767 x 32767 pixels: runs of 128 units, the
    # densest packing, would need 16,775,170 bytes of rows. The reader refuses
    # the frame before the host sets memory aside for it.
    bad("rows_past_the_file", ei_file([Frame(8, 1, [[0]], table=palette(2), bottom=32767, right=32767,
                                              data=bytes([127, 7, 127, 7]))]), -30501)
    # A row of 256 equal bytes is two runs of 128: exactly the fewest bytes
    # that can hold it, and read as usual.
    good("densest_rows", [Frame(8, 1, [[5] * 256], table=palette(8))])
    return out


def render():
    """Every file to write, by name."""
    files = {}
    lines = []
    for name, data, picks in cases():
        files[name + ".ei"] = data
        for frame, image, result, message in picks:
            if image is not None:
                files["%s.f%d.expected" % (name, frame)] = image.encode()
            lines.append("%s.ei\t%d\t%d\t%s\n" % (name, frame, result, message))
    files["cases.txt"] = "".join(lines).encode()
    return files


def main(argv):
    check = argv[1:2] == ["--check"]
    folder = argv[2] if check else argv[1]
    files = render()
    if check:
        present = {n for n in os.listdir(folder) if n.endswith((".ei", ".expected")) or n == "cases.txt"}
        stale = sorted(present ^ set(files))
        for name in sorted(files):
            path = os.path.join(folder, name)
            if name in present and open(path, "rb").read() != files[name]:
                stale.append(name)
        for name in stale:
            print("out of date:", name)
        return 1 if stale else 0
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
