"""The semicolon-separated export's full layout (what `morvelin --csv` writes) made from the JSON lines:
the keys are the layout's fields in its order. A line that names a failure has no row, as in
`morvelin --csv`. A null is written as the export writes a value the file does not have: an empty
text, a zero number."""

# How the export writes the fields whose JSON value does not tell it.
QUOTED_TEXTS = frozenset({"Video codec", "Aspect ratio", "A1 codec", "A2 codec"})
TEXTS = frozenset({"File", "Container", "Date", "Info", "FourCC", "Video link", "Video decoder", "A1 link", "A2 link"})
FORMAT_TAGS = frozenset({"A1 tag", "A2 tag"})
WHOLE_SIZES = frozenset({"File size"})  # every other number is a 32-bit field, printed signed
LINE_END = "\r\n"


def _text(text: str, quoted: bool) -> str:
    if not quoted and not any(char in text for char in ';"\r\n'):
        return text
    return '"' + text.replace('"', '""') + '"'


def _number(name: str, value: int) -> str:
    if name in FORMAT_TAGS:
        return f"{value & 0xFFFF:04x}"
    if name in WHOLE_SIZES:
        return str(value)
    value &= 0xFFFFFFFF
    return str(value - (1 << 32) if value >= 1 << 31 else value)


def _null(name: str) -> str:
    if name in QUOTED_TEXTS:
        return '""'
    if name in TEXTS:
        return ""
    if name in FORMAT_TAGS:
        return "0000"
    return "0.000" if name == "Frame rate" else "0"


def _field(name: str, value) -> str:
    if value is None:
        return _null(name)
    if isinstance(value, bool):
        return "DRM" if value else ""
    if isinstance(value, int):
        return _number(name, value)
    if name == "Frame rate":
        return value  # kept as written: three decimals
    return _text(value, name in QUOTED_TEXTS)


def row(fields: dict, count: int) -> str:
    """The row of the first count keys: the export's fields, which a JSON line holds first and in the
    export's order; the keys after them have no column."""
    return ";".join(_field(name, value) for name, value in list(fields.items())[:count]) + LINE_END


def field_count(header: bytes) -> int:
    """How many fields the export's header line names."""
    return header.rstrip(b"\r\n").count(b";") + 1
