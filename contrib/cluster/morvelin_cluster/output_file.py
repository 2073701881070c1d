"""An output file written whole or not at all: a new file of its own in the target's folder, created
exclusively, written and synced, then renamed over the target. A reader sees the old file or the new
one, never a part; a run cut off leaves the old one in place."""
import os
import secrets


def _sync_folder(folder: str):
    descriptor = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
    try:
        os.fsync(descriptor)
    finally:
        os.close(descriptor)


class OutputFile:
    def __init__(self, target: str):
        self.target = os.path.abspath(target)
        folder, name = os.path.split(self.target)
        self._temporary = os.path.join(folder, f".{name}.{os.getpid()}.{secrets.token_hex(4)}.part")
        descriptor = os.open(self._temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC, 0o644)
        self._file = os.fdopen(descriptor, "wb", buffering=1 << 20)

    def write(self, data: bytes):
        self._file.write(data)

    def __enter__(self):
        return self

    def __exit__(self, kind, value, traceback):
        try:
            if kind is None:
                self._file.flush()
                os.fsync(self._file.fileno())
            self._file.close()
            if kind is None:
                os.rename(self._temporary, self.target)
                self._temporary = None
                _sync_folder(os.path.dirname(self.target))
        finally:
            if self._temporary:
                os.unlink(self._temporary)
        return False
