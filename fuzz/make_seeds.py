#!/usr/bin/env python3
"""Writes the small valid seed files of every fuzz target into fuzz/corpus/<target>/."""
import io, os, struct, zipfile, zlib

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
stamp2007 = 3682080
time_offset = [3, -7, 12, -2, 9, -11, 5, 0, -4, 14, -9, 6, -13, 1, 10, -6, 8]
field_offset = [-5, 11, -3, 7]


def write(target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def hst(pair, step_serial, minutes, bars):
    header = [0] * 80
    header[0], header[4] = pair, step_serial
    if bars:
        header[8], header[12] = stamp2007, stamp2007 + minutes * (len(bars) - 1)
    else:
        header[8] = header[12] = -999999
    out = struct.pack("<80i", *header)
    for i, bar in enumerate(bars):
        t = stamp2007 + minutes * i
        out += struct.pack("<4i", *[v if v == -999999 else v + time_offset[t % 17] + field_offset[f]
                                    for f, v in enumerate(bar)])
    return out


write("fuzz_bar_file", "hour.hst", hst(3, 5, 60, [(110000, 110050, 109950, 110020), (-999999,) * 4,
                                                  (110020, 110100, 110000, 110080)]))
write("fuzz_bar_file", "empty.hst", hst(0, 0, 1, []))
write("fuzz_bar_file", "day.hst", hst(6, 9, 1440, [(150000, 150500, 149500, 150200)] * 4))


def vll(pair, step, kind, period, minutes, values):
    header = [pair, step, kind, period, stamp2007, stamp2007 + minutes * (len(values) - 1)] + [0] * 14
    return struct.pack("<20f", *header) + struct.pack("<%df" % len(values), *values)


write("fuzz_value_list", "closes.vll", vll(3, 2, 0, 0, 5, [110.0, 110.5, -999999.0, 111.25]))
write("fuzz_value_list", "sd.vll", vll(0, 9, 3, 6, 1440, [0.5, 0.75, 1.0]))

with open(os.path.join(os.path.dirname(root), "..", "assets", "etc", "pairinfo.txt"), "rb") as f:
    write("fuzz_text_lists", "pairinfo", b"\x00" + f.read())
write("fuzz_text_lists", "rates", "\x01%d,119000,-999999,230000,97000,93000,84000\r\n%d,119500,150000,231000,97500,93500,84500\r\n"
      % (stamp2007, stamp2007 + 1440))
write("fuzz_text_lists", "lines", "\x021,2,4,0,3,8")

session = lambda k: "3,5,%d,%d,%d,110000,110100,%d,2500" % (stamp2007 + 60 * k, stamp2007 + 60 * k + 1140,
                                                            stamp2007 + 60 * k + 1140 + 600, k % 4)
write("fuzz_score_file", "one-test.txt", "2026/12/11,09:30:15,3,5," + ",".join(session(k) for k in range(20)) + "\r\n")

write("fuzz_config", "config.txt", "[setting]\r\ntimeStepComboIndex=3\r\npairComboIndex=0\r\nisSoundEnabled=0\r\n"
      "lineChartSetupListString=1,2,4,0\r\n[form]\r\nmainXPos=10\r\nmainYPos=20\r\nchartWidth=700\r\n")

write("fuzz_import", "histdata", "\x0120070102 090000;1.3201;1.3204;1.3199;1.3202;0\n20070102 090100;1.3202;1.3206;1.3200;1.3205;0\n")
write("fuzz_import", "metatrader", "\x022007.01.02,09:00,1.3201,1.3204,1.3199,1.3202,10\n")
write("fuzz_import", "dukascopy", "\x03Gmt time,Open,High,Low,Close,Volume\n02.01.2007 09:00:00.000,1.3201,1.3204,1.3199,1.3202,10\n")
write("fuzz_import", "generic", "\x04time,open,high,low,close\n2007-01-02 09:00,1.3201,1.3204,1.3199,1.3202\n")
write("fuzz_import", "auto", "\x002007-01-02 09:00,1.3201,1.3204,1.3199,1.3202\n")
write("fuzz_import", "offsets", "\x042007-01-02 09:00+05:00,1.3201,1.3204,1.3199,1.3202\n2007-01-02T09:01Z,1.3,1.4,1.2,1.3\n")


def archive(members):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in members:
            info = zipfile.ZipInfo(name, (2008, 1, 2, 9, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)
    return buffer.getvalue()


month = "".join("200801%02d 09%02d00;1.4601;1.4604;1.4599;1.4602;0\n" % (d, m) for d in range(2, 6) for m in range(30))
real = archive([("DAT_ASCII_EURUSD_M1_200801.csv", month), ("readme.txt", "not history")])
write("fuzz_import", "archive.zip", b"\x00" + real)
# The central directory's uncompressed size of the first member says 4 GB.
central = real.index(b"PK\x01\x02")
write("fuzz_import", "lying-size.zip", b"\x00" + real[:central + 24] + b"\xf0\xff\xff\xff" + real[central + 28:])
write("fuzz_import", "many-members.zip",
      b"\x00" + archive([("m%03d.csv" % i, "2008-01-02 09:%02d,1.46,1.47,1.45,1.46\n" % (i % 60)) for i in range(300)]))

# Zone files as the tz database writes them, when the machine has them.
for zone in ["America/New_York", "Australia/Sydney", "Asia/Tokyo"]:
    path = os.path.join("/usr/share/zoneinfo", zone)
    if os.path.exists(path):
        with open(path, "rb") as f:
            write("fuzz_zoneinfo", zone.replace("/", "-"), f.read())

# Side files: the first byte modulo 4 chooses testorigin.txt (0), a PAIR.origin (1), testcontext.txt (2) or
# replayposition.txt (3).
write("fuzz_origins", "testorigin.txt", "\x002026/12/11 09:30:15,USDJPY,5,demo\r\n2026/12/11 10:00:00,EURUSD,0,imported\r\n")
write("fuzz_origins", "origin", "\x01imported\n")
write("fuzz_origins", "testcontext.txt", "\x022026/12/11 09:30:15,USDJPY,5,1111100000----------\r\n")
write("fuzz_origins", "replayposition.txt", "\x032026/12/11 09:30:15,USDJPY,5,8:0:5231:12\r\n")
write("fuzz_origins", "journal.txt",
      "\x042026/12/11 09:30:15,USDJPY,5,1:2:early%2C fake:breakout;news|20:0::\r\n"
      "replay 2026/12/11 09:30:15,USDJPY,5,3:1:%E6%97%A9:\r\n")
write("fuzz_origins", "chartlines.txt",
      "\x052026/12/11 09:30:15,USDJPY,5,1:H:110250|1:T:5578560:89285:5587200:90001\r\n")


def png(width, height, color_type, rows, bit_depth=8, palette=b"", trns=b""):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", palette)
    if trns:
        out += chunk(b"tRNS", trns)
    return out + chunk(b"IDAT", zlib.compress(b"".join(b"\x00" + r for r in rows))) + chunk(b"IEND", b"")


write("fuzz_png", "rgb.png", png(2, 1, 2, [bytes([10, 20, 30, 200, 100, 50])]))
write("fuzz_png", "rgb-key.png", png(2, 1, 2, [bytes([10, 20, 30, 200, 100, 50])], trns=bytes([0, 200, 0, 100, 0, 50])))
write("fuzz_png", "rgba.png", png(2, 1, 6, [bytes([10, 20, 30, 255, 200, 100, 50, 77])]))
write("fuzz_png", "grey2-key.png", png(2, 1, 0, [bytes([0x60])], bit_depth=2, trns=bytes([0, 1])))
write("fuzz_png", "palette.png", png(2, 1, 3, [bytes([0, 1])], palette=bytes([10, 20, 30, 200, 100, 50]), trns=bytes([255, 0])))
