"""The scan on a Dask cluster: lists the files, hands batches of the new and changed ones to the
cluster's workers (each runs `morvelin --jsonl` on its batch), records the lines in the catalogue as
they come back and writes the JSON lines and the export of every listed file."""
import argparse
import contextlib
import logging
import os
import sqlite3
import sys
import time

from morvelin_cluster import batch, csv_export, lines
from morvelin_cluster.catalogue import Catalogue, CatalogueBusy, Recorded
from morvelin_cluster.listing import list_files
from morvelin_cluster.output_file import OutputFile

DESCRIPTION = """\
Analyses files with morvelin on the workers of a Dask cluster and writes one JSON line per file into
OUTPUT (as `morvelin --jsonl` writes them, in path order) and the export (as `morvelin --csv` writes
it). A catalogue beside OUTPUT (SQLite) keeps every file's size, modification time and line, so a
later run analyses only the files that are new or changed, drops the ones that are gone, and a run
that was cut off goes on where it stopped.

Needs Python 3 with Dask's distributed scheduler (Debian: python3-dask, python3-distributed) here;
on every worker, the same and morvelin, and the files under the same paths (a shared file system).
Without --scheduler it starts a cluster on this machine that listens on the loopback only.
"""

EPILOG = """\
exit status: 0 when every file was analysed, 1 when some were not (their lines say why), 2 for a
wrong command line or when the run could not be done."""


class RunFailed(RuntimeError):
    pass


def _options(argv):
    parser = argparse.ArgumentParser(prog="morvelin-cluster", description=DESCRIPTION, epilog=EPILOG,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("paths", nargs="*", metavar="PATH",
                        help="a folder (its regular files, with all sub-folders) or a file")
    parser.add_argument("-o", "--output", required=True, help="the JSON lines file to write")
    parser.add_argument("--from", dest="path_list", metavar="LIST",
                        help="read further paths from LIST, one a line ('-': standard input)")
    parser.add_argument("--csv", metavar="FILE", help="the export to write (default: OUTPUT's name with .csv)")
    parser.add_argument("--catalogue", metavar="FILE",
                        help="the catalogue (default: OUTPUT's name with .catalogue.sqlite)")
    parser.add_argument("--fast", action="store_true", help="fast analyse: no playback test")
    parser.add_argument("--jobs", type=int, metavar="N", help="files each morvelin analyses at once")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="the Dask scheduler to use (tcp://host:8786)")
    parser.add_argument("--workers", type=int, default=1, metavar="N",
                        help="workers of the cluster on this machine when no scheduler is given (default 1)")
    parser.add_argument("--batch-size", type=int, default=1000, metavar="N",
                        help="files per batch (default 1000: each costs a start of morvelin)")
    parser.add_argument("--retries", type=int, default=2, metavar="N",
                        help="further tries of a batch that failed (default 2)")
    parser.add_argument("--morvelin", default="morvelin", metavar="PROGRAM",
                        help="morvelin as the workers start it (default: morvelin on their PATH)")
    options = parser.parse_args(argv)
    for name in ("workers", "batch_size"):
        if getattr(options, name) < 1:
            parser.error(f"--{name.replace('_', '-')} wants a whole number from 1")
    if options.retries < 0 or (options.jobs is not None and not 1 <= options.jobs <= 1024):
        parser.error("--retries wants 0 or more, --jobs a whole number from 1 to 1024")
    if not options.paths and not options.path_list:
        parser.error("no folder, file or --from list given")
    if os.sep in options.morvelin:  # a path, not a name for the workers' PATH: the same from any folder
        options.morvelin = os.path.abspath(options.morvelin)
    stem = os.path.splitext(options.output)[0]
    options.csv = options.csv or stem + ".csv"
    options.catalogue = options.catalogue or stem + ".catalogue.sqlite"
    return options


def _say(text):
    print(f"morvelin-cluster: {text}", file=sys.stderr, flush=True)


def _given_paths(options):
    yield from (os.fsencode(path) for path in options.paths)
    if options.path_list:
        source = sys.stdin.buffer if options.path_list == "-" else open(options.path_list, "rb")
        with source:
            for line in source:
                yield line.rstrip(b"\n")


def _own_files(options):
    """The driver's own files, which a tree that holds them must not list: the outputs (with the
    temporary files they are written through) and the catalogue with its journal and lock."""
    catalogue = os.fsencode(os.path.abspath(options.catalogue))
    own = {catalogue + suffix for suffix in (b"", b"-wal", b"-shm", b"-journal", b".lock")}
    outputs = [os.fsencode(os.path.abspath(path)) for path in (options.output, options.csv)]
    own.update(outputs)
    temporaries = [os.path.join(os.path.dirname(path), b"." + os.path.basename(path) + b".") for path in outputs]
    return lambda path: path in own or (path.endswith(b".part") and path.startswith(tuple(temporaries)))


def _listed(options):
    own = _own_files(options)
    return (listed for listed in list_files(_given_paths(options)) if not own(listed.path))


@contextlib.contextmanager
def _client(options):
    """A client of the scheduler given, else of a cluster on this machine's loopback for this run. The
    workers get the code of this package with each task, so theirs need no copy of it."""
    import cloudpickle
    from distributed import Client, LocalCluster

    cloudpickle.register_pickle_by_value(sys.modules["morvelin_cluster"])
    cloudpickle.register_pickle_by_value(batch)  # Dask looks for the task's own module in the list
    if options.scheduler:
        with Client(options.scheduler) as client:
            yield client
        return
    # Every server of the cluster on the loopback: the HTTP servers (health, metrics) of the scheduler
    # and the workers too, which would listen on every interface otherwise.
    with LocalCluster(n_workers=options.workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                      scheduler_kwargs={"dashboard": False, "dashboard_address": "127.0.0.1:0"},
                      worker_dashboard_address="127.0.0.1:0",
                      silence_logs=logging.ERROR) as cluster, Client(cluster) as client:
        yield client


def _recorded(rows, answered):
    for (path, size, mtime_ns), line in zip(rows, answered):
        yield Recorded(path, size, mtime_ns, lines.is_failure(lines.parse(line)), line)


def _failed(rows, reason):
    """A batch that failed on every try: its files say so, and the next run tries them again."""
    for path, _, _ in rows:
        yield Recorded(path, None, None, True, lines.failure_line(path, f"its batch failed on every try: {reason}"))


def _analyse(client, catalogue, options, total):
    """Runs the batches on the cluster, a bounded number at a time, and records each as it returns."""
    from distributed import as_completed

    morvelin_options = (["--fast"] if options.fast else []) + ([f"--jobs={options.jobs}"] if options.jobs else [])
    in_flight = max(4, 2 * sum(client.nthreads().values()))
    submitted = {}
    next_first = 1
    done = failed_batches = 0
    started = time.monotonic()

    def submit():
        nonlocal next_first
        rows = catalogue.pending(next_first, options.batch_size)
        next_first += options.batch_size
        future = client.submit(batch.analyse, options.morvelin, morvelin_options, [row[0] for row in rows],
                               retries=options.retries, pure=False)
        submitted[future] = rows
        return future

    said = started
    waiting = as_completed([submit() for _ in range(in_flight) if next_first <= total])
    for future in waiting:
        rows = submitted.pop(future)
        try:
            answered = future.result()
        except Exception as error:  # the engine's tries are spent
            failed_batches += 1
            _say(f"a batch of {len(rows)} files failed on every try: {error}")
            catalogue.record(_failed(rows, str(error)))
        else:
            catalogue.record(_recorded(rows, answered))
        if next_first <= total:
            waiting.add(submit())
        done += len(rows)
        if time.monotonic() - said >= 5:
            said = time.monotonic()
            _say(f"{done} of {total} analysed")
    seconds = time.monotonic() - started
    if total:
        _say(f"analysed {total} files in {seconds:.1f} s ({total / seconds:.1f} files/s), "
             f"{failed_batches} batches failed")


def _export_header(client, options):
    try:
        return client.submit(batch.export_header, options.morvelin, retries=options.retries, pure=False).result()
    except Exception as error:  # the engine's tries are spent
        raise RunFailed(f"no worker gave the export's header line: {error}") from None


def _write_outputs(catalogue, options, header):
    failures = 0
    fields = csv_export.field_count(header)
    with OutputFile(options.output) as jsonl, OutputFile(options.csv) as csv:
        csv.write(header)
        for failed, line in catalogue.lines():
            jsonl.write(line.encode("utf-8", "surrogateescape") + b"\n")
            if failed:
                failures += 1
            else:
                csv.write(csv_export.row(lines.parse(line), fields).encode("utf-8", "surrogateescape"))
    return failures


def run(options) -> int:
    try:
        catalogue = Catalogue(options.catalogue)
    except CatalogueBusy as error:
        _say(str(error))
        return 2
    try:
        catalogue.use_analysis("fast" if options.fast else "full")
        catalogue.add_listed(_listed(options))
        catalogue.record(Recorded(path, None, None, True, lines.failure_line(path, reason))
                         for path, reason in catalogue.unlisted())
        plan = catalogue.plan()
        _say(f"{plan.listed} files listed: {plan.new} new, {plan.changed} changed, {plan.gone} gone")
        header = catalogue.setting("export header")
        if plan.new + plan.changed or header is None:  # nothing to analyse needs no cluster
            with _client(options) as client:
                _analyse(client, catalogue, options, plan.new + plan.changed)
                header = _export_header(client, options)
            catalogue.keep_setting("export header", header)
        catalogue.drop_gone()
        failures = _write_outputs(catalogue, options, header)
    finally:
        catalogue.close()
    _say(f"wrote {options.output} and {options.csv}: {plan.listed} files, {failures} not analysed")
    return 1 if failures else 0


def main(argv=None) -> int:
    options = _options(argv)
    try:
        return run(options)
    except RunFailed as error:
        _say(f"{error}; the catalogue keeps what was analysed")
        return 2
    except KeyboardInterrupt:
        _say("stopped: the catalogue keeps what was analysed, the next run goes on from there")
        return 2
    except OSError as error:
        _say(f"{error.filename or ''}: {error.strerror}" if error.strerror else str(error))
        return 2
    except sqlite3.Error as error:
        _say(f"the catalogue {options.catalogue}: {error}")
        return 2
