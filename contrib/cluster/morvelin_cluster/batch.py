"""What a worker runs: `morvelin --jsonl` on one batch of paths. A batch that does not come back whole
raises, so that the cluster runs it again; the driver never repeats a batch itself."""
import signal
import subprocess
import tempfile

from morvelin_cluster import lines


class BatchFailed(RuntimeError):
    pass


def _ending(returncode: int) -> str:
    if returncode < 0:
        try:
            return f"it ended on signal {signal.Signals(-returncode).name}"
        except ValueError:
            return f"it ended on signal {-returncode}"
    return f"it ended with exit status {returncode}"


def _last_message(stderr: bytes) -> str:
    text = stderr.decode("utf-8", "replace").strip()
    return text.splitlines()[-1] if text else "no message"


def _run(command, feed: bytes):
    """morvelin's paths come from a file: from a pipe filled a little at a time, it would analyse what
    has come whenever the next line is not there yet, a few files at a time."""
    try:
        with tempfile.TemporaryFile() as paths:
            paths.write(feed)
            paths.seek(0)
            return subprocess.run(command, stdin=paths, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except OSError as error:
        raise BatchFailed(f"morvelin cannot be started ({command[0]}): {error.strerror}") from None


def analyse(morvelin: str, options: list, paths: list) -> list:
    """The line of each path, in the order of paths. morvelin keeps the order of its input and gives
    every path a line, the ones it cannot analyse too (exit status 1); anything else fails the batch."""
    run = _run([morvelin, "--jsonl", *options], b"".join(path + b"\n" for path in paths))
    if run.returncode not in (0, 1):
        raise BatchFailed(f"morvelin failed on the batch: {_ending(run.returncode)} ({_last_message(run.stderr)})")
    answered = run.stdout.decode("utf-8").split("\n")
    if answered[-1] != "":
        raise BatchFailed("morvelin's output ended inside a line")
    answered.pop()
    if len(answered) != len(paths):
        raise BatchFailed(f"morvelin wrote {len(answered)} lines for {len(paths)} paths")
    for path, line in zip(paths, answered):
        if lines.named_path(lines.parse(line)) != path:
            raise BatchFailed(f"morvelin's line for {path!r} names another file")
    return answered


def export_header(morvelin: str) -> bytes:
    """The header line of the semicolon-separated export, in the language morvelin runs in: what
    `morvelin --csv` writes for an empty folder."""
    with tempfile.TemporaryDirectory(prefix="morvelin-cluster-") as empty:
        run = _run([morvelin, "--csv", empty], b"")
    if run.returncode != 0:
        raise BatchFailed(f"morvelin --csv failed: {_ending(run.returncode)} ({_last_message(run.stderr)})")
    return run.stdout
