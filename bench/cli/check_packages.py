#!/usr/bin/env python3
# What `quillhaven-cli check` looks at, as a plain script with zlib would do it:
# the reference bench_cli times the command against. Prints "path: ok" or the
# problems found, one line per file.
import struct
import sys
import zlib


def le32(data, at):
    return struct.unpack_from("<I", data, at)[0]


def check(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"MRPG":
        return ["not an MRP package"]
    if len(data) < 240:
        return ["shorter than its header"]
    problems = []
    if le32(data, 8) != len(data):
        problems.append("size field differs")
    view = memoryview(data)
    crc = zlib.crc32(view[:84])
    crc = zlib.crc32(b"\0\0\0\0", crc)
    crc = zlib.crc32(view[88:], crc)
    if crc != le32(data, 84):
        problems.append("CRC stale" if le32(data, 84) else "CRC zero")
    if le32(data, 68) != struct.unpack_from(">I", data, 192)[0]:
        problems.append("App ID mirror differs")
    if le32(data, 72) != struct.unpack_from(">I", data, 196)[0]:
        problems.append("version mirror differs")
    at, end = le32(data, 12), le32(data, 4) + 8
    if at < 240 or end > len(data) or at > end:
        return problems + ["file table outside the file"]
    entries = []
    while at + 4 <= end:
        length = le32(data, at)
        if at + 4 + length + 12 > end:
            problems.append("table entry cut off")
            break
        name = data[at + 4:at + 4 + length]
        offset, size = le32(data, at + 4 + length), le32(data, at + 8 + length)
        entries.append((name, offset, size))
        at += 4 + length + 12
    for name, offset, size in entries:
        record = offset - 8 - len(name)
        if record < end or offset + size > len(data):
            problems.append("entry outside the file")
            continue
        if le32(data, record) != len(name) or data[record + 4:record + 4 + len(name)] != name or \
                le32(data, record + 4 + len(name)) != size:
            problems.append("record differs")
        if data[offset:offset + 3] != b"\x1f\x8b\x08" or size < 18:
            continue
        stream = zlib.decompressobj(16 + zlib.MAX_WBITS)
        try:
            inflated = stream.decompress(view[offset:offset + size], le32(data, offset + size - 4) + 1)
            if not stream.eof:
                problems.append("gzip ends early")
            elif len(inflated) != le32(data, offset + size - 4):
                problems.append("inflates past its trailer")
        except zlib.error as e:
            problems.append(str(e))
    return problems


def main():
    bad = 0
    out = []
    for path in sys.argv[1:]:
        problems = check(path)
        bad += bool(problems)
        out.append(path + (": ok" if not problems else ": NOT ok: " + "; ".join(problems)))
    sys.stdout.write("\n".join(out) + "\n")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
