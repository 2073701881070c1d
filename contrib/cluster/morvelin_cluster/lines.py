"""The JSON lines of `morvelin --jsonl`: the path each names, whether it is a failure, and failure lines
of the driver's own written the way morvelin writes its own."""
import json
import os


def json_string(path: bytes) -> str:
    """A JSON string as morvelin writes one: UTF-8 as it is, a byte that is not UTF-8 as \\udc80..\\udcff,
    control characters as \\u00XX, quote and backslash escaped."""
    out = ['"']
    for char in path.decode("utf-8", "surrogateescape"):
        code = ord(char)
        if char in '"\\':
            out.append("\\" + char)
        elif code < 0x20 or 0xDC80 <= code <= 0xDCFF:
            out.append(f"\\u{code:04x}")
        else:
            out.append(char)
    out.append('"')
    return "".join(out)


def failure_line(path: bytes, reason: str) -> str:
    return '{"File":' + json_string(path) + ',"Error":' + json_string(reason.encode()) + "}"


def parse(line: str) -> dict:
    """The line's object, its numbers kept as they are written (a frame rate keeps its three decimals)."""
    return json.loads(line, parse_float=str)


def named_path(fields: dict) -> bytes:
    return os.fsencode(fields["File"])


def is_failure(fields: dict) -> bool:
    return "Error" in fields
