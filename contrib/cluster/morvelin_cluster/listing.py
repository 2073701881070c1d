"""The files of a scan: every regular file under the folders given (symbolic links are not followed),
and every other path given as it stands, each with its size and modification time."""
import os
import stat
from typing import Iterable, Iterator, NamedTuple, Optional


class Listed(NamedTuple):
    path: bytes               # absolute
    size: Optional[int]       # None: not a regular file when listed (morvelin names the reason)
    mtime_ns: Optional[int]
    reason: Optional[str]     # set when the path cannot be handed to morvelin at all: its line says why


def _regular(path: bytes, status: os.stat_result) -> Listed:
    return Listed(path, status.st_size, status.st_mtime_ns, None)


def _unlisted(path: bytes, reason: str) -> Listed:
    return Listed(path, None, None, reason)


def _walk(folder: bytes) -> Iterator[Listed]:
    """The regular files below folder, depth first; a folder that cannot be read gets a line of its own."""
    pending = [folder]
    while pending:
        current = pending.pop()
        try:
            with os.scandir(current) as entries:
                found = list(entries)
        except OSError as error:
            yield _unlisted(current, f"the folder cannot be read: {error.strerror}")
            continue
        for entry in found:
            try:
                if entry.is_dir(follow_symlinks=False):
                    pending.append(entry.path)
                elif entry.is_file(follow_symlinks=False):
                    yield _regular(entry.path, entry.stat(follow_symlinks=False))
            except FileNotFoundError:
                continue  # gone since the folder was read: it is not part of this scan
            except OSError as error:
                yield _unlisted(entry.path, error.strerror or str(error))


def _given(path: bytes) -> Iterator[Listed]:
    try:
        status = os.stat(path)
    except OSError:
        yield Listed(path, None, None, None)  # morvelin names the reason in its line
        return
    if stat.S_ISDIR(status.st_mode):
        yield from _walk(path)
    elif stat.S_ISREG(status.st_mode):
        yield _regular(path, status)
    else:
        yield Listed(path, None, None, None)


def list_files(paths: Iterable[bytes]) -> Iterator[Listed]:
    """Every path given: a folder's regular files with all its sub-folders, anything else as it is.
    morvelin reads one path a line, so a name with a line end is answered here."""
    for given in paths:
        if not given:
            continue
        for listed in _given(os.path.abspath(given)):
            if b"\n" in listed.path:
                yield _unlisted(listed.path, "its name holds a line end, which a list of paths cannot carry")
            else:
                yield listed
