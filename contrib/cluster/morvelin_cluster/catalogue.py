"""The catalogue beside the output: every file of the last scan with its size, modification time and
line, in SQLite. A run lists the files into a table of its own, analyses the ones that are new or
whose size or modification time differ, records each batch's lines as they come back (a run cut off
keeps them and the next one goes on from there) and at its end drops the files no longer listed.
One run at a time holds a catalogue."""
import fcntl
import sqlite3
from typing import Iterable, Iterator, List, NamedTuple, Optional, Tuple

from morvelin_cluster.listing import Listed

_SCHEMA = """
CREATE TABLE IF NOT EXISTS files (
  path     BLOB PRIMARY KEY,  -- absolute, the bytes the file system names it with
  size     INTEGER,           -- NULL: analysed again by the next run
  mtime_ns INTEGER,
  failed   INTEGER NOT NULL,  -- 1: the line says why the file was not analysed
  line     TEXT NOT NULL      -- the JSON line
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value NOT NULL);
CREATE TEMP TABLE listing (path BLOB PRIMARY KEY, size INTEGER, mtime_ns INTEGER, reason TEXT) WITHOUT ROWID;
CREATE TEMP TABLE pending (n INTEGER PRIMARY KEY, path BLOB NOT NULL, size INTEGER, mtime_ns INTEGER);
"""


class CatalogueBusy(RuntimeError):
    pass


class Plan(NamedTuple):
    listed: int
    new: int
    changed: int
    gone: int


class Recorded(NamedTuple):
    path: bytes
    size: Optional[int]
    mtime_ns: Optional[int]
    failed: bool
    line: str


class Catalogue:
    def __init__(self, path: str):
        self._lock = open(path + ".lock", "a")
        try:
            fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            self._lock.close()
            raise CatalogueBusy(f"another run holds the catalogue {path}") from None
        self._db = sqlite3.connect(path, isolation_level=None)
        self._db.execute("PRAGMA journal_mode=WAL")
        self._db.execute("PRAGMA synchronous=NORMAL")
        self._db.executescript(_SCHEMA)

    def close(self):
        self._db.close()
        self._lock.close()

    def use_analysis(self, analysis: str):
        """Lines of another kind of analysis (fast or full) are not kept: every file is analysed again."""
        kept = self.setting("analysis")
        with self._transaction():
            if kept is not None and kept != analysis:
                self._db.execute("UPDATE files SET size = NULL")
            self._db.execute("INSERT OR REPLACE INTO settings VALUES ('analysis', ?)", (analysis,))

    def setting(self, name: str):
        row = self._db.execute("SELECT value FROM settings WHERE name = ?", (name,)).fetchone()
        return row[0] if row else None

    def keep_setting(self, name: str, value):
        with self._transaction():
            self._db.execute("INSERT OR REPLACE INTO settings VALUES (?, ?)", (name, value))

    def add_listed(self, listed: Iterable[Listed]):
        """The files of this run; a path listed twice counts once."""
        chunk: List[Listed] = []
        with self._transaction():
            for entry in listed:
                chunk.append(entry)
                if len(chunk) >= 10000:
                    self._db.executemany("INSERT OR IGNORE INTO listing VALUES (?, ?, ?, ?)", chunk)
                    chunk.clear()
            self._db.executemany("INSERT OR IGNORE INTO listing VALUES (?, ?, ?, ?)", chunk)

    def unlisted(self) -> Iterator[Tuple[bytes, str]]:
        """The paths listed with a reason of their own instead of a size: morvelin never sees them."""
        yield from self._db.execute("SELECT path, reason FROM listing WHERE reason IS NOT NULL ORDER BY path")

    def plan(self) -> Plan:
        """Chooses the files to analyse: new ones, and the ones whose size or modification time differ
        from the catalogue's or that the catalogue marks for another try."""
        with self._transaction():
            self._db.execute("DELETE FROM pending")
            self._db.execute("""
                INSERT INTO pending (path, size, mtime_ns)
                SELECT l.path, l.size, l.mtime_ns FROM listing l LEFT JOIN files f ON f.path = l.path
                WHERE l.reason IS NULL AND (f.path IS NULL OR f.size IS NULL OR l.size IS NULL
                                            OR f.size != l.size OR f.mtime_ns != l.mtime_ns)
                ORDER BY l.path""")
        count = lambda query: self._db.execute(query).fetchone()[0]
        new = count("SELECT count(*) FROM pending p WHERE NOT EXISTS (SELECT 1 FROM files f WHERE f.path = p.path)")
        return Plan(listed=count("SELECT count(*) FROM listing"), new=new,
                    changed=count("SELECT count(*) FROM pending") - new,
                    gone=count("SELECT count(*) FROM files f WHERE NOT EXISTS "
                               "(SELECT 1 FROM listing l WHERE l.path = f.path)"))

    def pending(self, first: int, count: int) -> List[Tuple[bytes, Optional[int], Optional[int]]]:
        """Files first to first + count - 1 of the ones to analyse (numbered from 1, in path order)."""
        return self._db.execute("SELECT path, size, mtime_ns FROM pending WHERE n >= ? AND n < ? ORDER BY n",
                                (first, first + count)).fetchall()

    def record(self, rows: Iterable[Recorded]):
        """One batch's lines, kept at once: a run cut off after it does not analyse them again."""
        with self._transaction():
            self._db.executemany("INSERT OR REPLACE INTO files VALUES (?, ?, ?, ?, ?)", rows)

    def drop_gone(self):
        with self._transaction():
            self._db.execute("DELETE FROM files WHERE NOT EXISTS (SELECT 1 FROM listing l WHERE l.path = files.path)")

    def lines(self) -> Iterator[Tuple[bool, str]]:
        """Every file's line in path order, with whether it names a failure."""
        for failed, line in self._db.execute("SELECT failed, line FROM files ORDER BY path"):
            yield bool(failed), line

    def _transaction(self):
        return _Transaction(self._db)


class _Transaction:
    def __init__(self, db: sqlite3.Connection):
        self._db = db

    def __enter__(self):
        self._db.execute("BEGIN IMMEDIATE")

    def __exit__(self, kind, value, traceback):
        self._db.execute("COMMIT" if kind is None else "ROLLBACK")
        return False
