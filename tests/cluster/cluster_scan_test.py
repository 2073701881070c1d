#!/usr/bin/python3
"""The cluster driver against the built morvelin: a scan on a cluster of two workers, one of them
killed while it holds a batch, must give every file exactly the line `morvelin --jsonl` gives on one
machine, and the export `morvelin --csv` writes; a second run must analyse only the files that were
added or changed and drop the removed ones, and a third the files of a batch that failed on every try.

    cluster_scan_test.py MORVELIN DRIVER SAMPLES_FOLDER SCRATCH_FOLDER
"""
import json
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PYTHON = "/usr/bin/python3"
MORVELIN, DRIVER, SAMPLES, SCRATCH = (None,) * 4

# Stands in for morvelin on the workers: keeps each batch's paths under the worker process that ran it
# ("<worker pid>-<own pid>.paths"), holds the batches of a worker while "hold-<worker pid>" exists,
# fails the first batch that holds a "fail-once" file, and with fail_always=1 every batch that holds a
# "fail-always" file.
WRAPPER = """#!/bin/bash
set -u
morvelin={morvelin}
log={log}
fail_always={fail_always}
[ "$1" = --jsonl ] || exec "$morvelin" "$@"
batch="$log/$PPID-$$"
cat > "$batch.paths"
if [ -e "$log/hold-$PPID" ]; then
  : > "$batch.held"
  while [ -e "$log/hold-$PPID" ]; do sleep 0.05; done
  exit 3
fi
if grep -q fail-once "$batch.paths" && [ ! -e "$log/failed-once" ]; then
  : > "$log/failed-once"
  exit 3
fi
if [ "$fail_always" = 1 ] && grep -q fail-always "$batch.paths"; then
  exit 4
fi
exec "$morvelin" "$@" < "$batch.paths"
"""


def wait_for(condition, what, seconds=300):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {seconds} s in vain for {what}")
        time.sleep(0.05)


def split_fields(line):
    """The fields of a line of the export as they are written, quotes and all."""
    fields, field, quoted = [], bytearray(), False
    for byte in line:
        quoted ^= byte == ord('"')
        if byte == ord(";") and not quoted:
            fields.append(bytes(field))
            field.clear()
        else:
            field.append(byte)
    return fields + [bytes(field)]


def beyond_loopback(pid):
    """The addresses beyond the loopback that the process or one it started listens on or talks to."""
    import psutil

    try:
        processes = [psutil.Process(pid)]
        processes += processes[0].children(recursive=True)
    except psutil.NoSuchProcess:
        return []
    found = []
    for process in processes:
        try:
            for connection in process.connections("inet"):
                found += [address for address in (connection.laddr, connection.raddr)
                          if address and address.ip not in ("127.0.0.1", "::1")]
        except psutil.NoSuchProcess:
            pass
    return found


class Batches:
    """What the wrapper logged in one folder: the batches by worker."""

    def __init__(self, folder):
        self.folder = folder

    def names(self):
        return [name[:-6] for name in os.listdir(self.folder) if name.endswith(".paths")]

    def paths_of(self, name):
        with open(os.path.join(self.folder, name + ".paths"), "rb") as batch:
            return batch.read().splitlines()

    def of_worker(self, pid):
        return [name for name in self.names() if name.startswith(f"{pid}-")]

    def held(self, pid):
        return [name for name in self.of_worker(pid) if os.path.exists(os.path.join(self.folder, name + ".held"))]

    def analysed(self):
        """Every path morvelin was run on, with how often."""
        counts = {}
        for name in self.names():
            if not os.path.exists(os.path.join(self.folder, name + ".held")):
                for path in self.paths_of(name):
                    counts[path] = counts.get(path, 0) + 1
        return counts


class ClusterScanTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="cluster-scan-", dir=SCRATCH)
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.tree = os.path.join(self.root, "media")
        self.out = os.path.join(self.tree, "out", "media.jsonl")  # the driver must leave its own files out
        os.makedirs(os.path.dirname(self.out))
        self.samples = sorted(os.path.join(SAMPLES, name) for name in os.listdir(SAMPLES)
                              if os.path.splitext(name)[1] not in (".md", ""))
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                        XDG_CACHE_HOME=os.path.join(self.root, "cache"))

    def make_tree(self):
        """A few hundred hard links of the samples in five folders, and names the formats must carry."""
        for folder in range(5):
            os.makedirs(os.path.join(self.tree, f"disk{folder}"))
            for copy in range(5):
                for sample in self.samples:
                    name = f"{copy}-{os.path.basename(sample)}"
                    os.link(sample, os.path.join(self.tree, f"disk{folder}", name))
        odd = os.path.join(self.tree, "odd")
        os.makedirs(odd)
        os.link(self.samples[0], os.path.join(odd, "fail-once " + os.path.basename(self.samples[0])))
        os.link(self.samples[1], os.path.join(odd, 'semi;colon "quoted" ' + os.path.basename(self.samples[1])))
        os.link(self.samples[2], os.fsencode(odd) + b"/not-utf8-\xff" + os.fsencode(os.path.basename(self.samples[2])))
        with open(os.path.join(odd, "notes.txt"), "w") as text:
            text.write("not a media file\n")
        open(os.path.join(odd, "empty.avi"), "w").close()
        with open(os.path.join(odd, "line\nend.mp3"), "w") as text:
            text.write("a name morvelin cannot read from a list\n")

    def listed(self):
        """The tree's files but the driver's own."""
        found = []
        for folder, _, files in os.walk(os.fsencode(self.tree)):
            if folder != os.fsencode(os.path.dirname(self.out)):
                found += [os.path.join(folder, name) for name in files]
        return sorted(found)

    def run_driver(self, log, *options, fail_always=False, from_list=False):
        """The driver with morvelin in the wrapper that logs into the folder log; the tree given on its
        command line, or in a list it reads."""
        os.makedirs(log, exist_ok=True)
        wrapper = os.path.join(log, "morvelin-wrapper")
        with open(wrapper, "w") as script:
            script.write(WRAPPER.format(morvelin=shlex.quote(MORVELIN), log=shlex.quote(log),
                                        fail_always=int(fail_always)))
        os.chmod(wrapper, 0o755)
        given = [self.tree]
        if from_list:
            given = ["--from", os.path.join(log, "list")]
            with open(given[1], "w") as paths:
                paths.write(self.tree + "\n")
        driver = subprocess.Popen([PYTHON, DRIVER, "--fast", "--morvelin", wrapper, "-o", self.out, *options,
                                   *given], env=self.env, stderr=open(os.path.join(log, "stderr"), "wb"),
                                  cwd=self.root)
        driver.log = log
        self.addCleanup(driver.wait, 60)
        self.addCleanup(driver.kill)
        return driver

    def finish(self, driver):
        """Waits for the driver, watching that it and its cluster use the loopback alone."""
        deadline = time.monotonic() + 900
        while driver.poll() is None and time.monotonic() < deadline:
            self.assertEqual(beyond_loopback(driver.pid), [])
            time.sleep(0.2)
        driver.wait(1)
        with open(os.path.join(driver.log, "stderr"), errors="replace") as stderr:
            messages = stderr.read()
        self.assertEqual(driver.returncode, 1, messages)  # some files are not media
        return messages

    def reference_lines(self, paths):
        """What morvelin gives on one machine for the paths a list can carry, in their order."""
        run = subprocess.run([MORVELIN, "--jsonl", "--fast"], input=b"".join(p + b"\n" for p in paths),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env, check=False)
        self.assertIn(run.returncode, (0, 1))
        return run.stdout.decode().splitlines()

    def check_output(self, batch_failed=()):
        """Every file's line, as morvelin gives it on one machine, except the ones the driver writes:
        for the file whose name a list cannot carry, and for the files of a batch that failed."""
        paths = [path for path in self.listed() if path not in batch_failed]
        listable = [path for path in paths if b"\n" not in path]
        with open(self.out, encoding="utf-8") as jsonl:
            written = jsonl.read().splitlines()
        unlistable = [line for line in written if "\\u000a" in line]
        self.assertEqual(len(unlistable), 1)
        self.assertIn('"Error":"its name holds a line end', unlistable[0])
        written.remove(unlistable[0])
        failed = [line for line in written if "its batch failed on every try" in line]
        self.assertEqual(sorted(os.fsencode(json.loads(line)["File"]) for line in failed), sorted(batch_failed))
        written = [line for line in written if line not in failed]
        self.assertEqual(written, self.reference_lines(listable))
        self.check_export(paths, [json.loads(line) for line in written])
        leftovers = [name for name in os.listdir(os.path.dirname(self.out)) if name.endswith(".part")]
        self.assertEqual(leftovers, [])

    def check_export(self, paths, objects):
        """The driver's export against what morvelin --csv writes for the same paths, field for field;
        where the JSON line says the file has no such value, the driver writes an empty text or a zero
        whatever the record held."""
        export = subprocess.run([MORVELIN, "--csv", "--fast", "--", *paths], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, env=self.env).stdout.split(b"\r\n")
        with open(os.path.splitext(self.out)[0] + ".csv", "rb") as csv:
            written = csv.read().split(b"\r\n")
        self.assertEqual(written[0], export[0])
        analysed = [fields for fields in objects if "Error" not in fields]
        self.assertEqual(len(written), len(export))
        self.assertEqual(len(written), len(analysed) + 2)  # the header, a row per file, the last line end
        for mine, theirs, fields in zip(written[1:], export[1:], analysed):
            mine, theirs = split_fields(mine), split_fields(theirs)
            self.assertEqual(len(mine), len(theirs))  # the JSON's keys past the export's fields have no column
            for name, value, field, expected in zip(fields, fields.values(), mine, theirs):
                if value is None:
                    self.assertIn(field, (b"", b'""', b"0", b"0000", b"0.000"), name)
                else:
                    self.assertEqual(field, expected, (name, fields["File"]))

    def start_cluster(self):
        """A scheduler and two workers of their own (no nanny: a killed worker stays dead), on the
        loopback, started away from the driver's code."""
        scheduler_file = os.path.join(self.root, "scheduler.json")
        common = ["--host", "127.0.0.1", "--no-dashboard", "--dashboard-address", "127.0.0.1:0"]
        processes = [subprocess.Popen([PYTHON, "-m", "distributed.cli.dask_scheduler", *common, "--port", "0",
                                       "--scheduler-file", scheduler_file], env=self.env, cwd=self.root,
                                      stderr=subprocess.DEVNULL)]
        wait_for(lambda: os.path.exists(scheduler_file), "the scheduler", 120)
        for _ in range(2):
            processes.append(subprocess.Popen(
                [PYTHON, "-m", "distributed.cli.dask_worker", *common, "--nthreads", "1", "--no-nanny",
                 "--scheduler-file", scheduler_file], env=self.env, cwd=self.root, stderr=subprocess.DEVNULL))
        for process in reversed(processes):
            self.addCleanup(process.wait, 60)
            self.addCleanup(process.kill)
        from distributed import Client

        with Client(scheduler_file=scheduler_file, timeout=120) as client:
            client.wait_for_workers(2, timeout=120)
            address = client.scheduler.address
        for process in processes:
            self.assertEqual(beyond_loopback(process.pid), [])
        return address, processes[1:]

    def test_scan_survives_a_killed_worker_and_rescans_only_changes(self):
        self.make_tree()
        address, (doomed, survivor) = self.start_cluster()

        # First run: the doomed worker holds its first batch until it is killed, half way through.
        first = os.path.join(self.root, "log-1")
        os.makedirs(first)
        hold = os.path.join(first, f"hold-{doomed.pid}")
        open(hold, "w").close()
        driver = self.run_driver(first, "--scheduler", address, "--batch-size", "10")
        batches = Batches(first)
        wait_for(lambda: batches.held(doomed.pid) and len(batches.of_worker(survivor.pid)) >= 3,
                 "a batch held by the doomed worker while the other works")
        doomed.send_signal(signal.SIGKILL)
        doomed.wait()
        os.unlink(hold)
        self.finish(driver)

        analysed = batches.analysed()
        lost = batches.paths_of(batches.held(doomed.pid)[0])
        self.assertTrue(lost)
        self.assertTrue(all(analysed.get(path) for path in lost), "the killed worker's batch was not run again")
        failed_once = [path for path in analysed if b"fail-once" in path]
        self.assertEqual([analysed[path] for path in failed_once], [2])  # the failed batch, tried again
        self.check_output()

        # Second run, on a cluster of this machine: change, add and remove a few files.
        replaced = [os.path.join(os.fsencode(self.tree), b"disk1", name) for name in sorted(
            os.listdir(os.path.join(os.fsencode(self.tree), b"disk1")))[:2]]
        # New files in their places (their hard-linked twins stay as they were): another sample, and a
        # copy of the same one, of the same size but modified later.
        for path, source in zip(replaced, (self.samples[-1], replaced[1])):
            shutil.copyfile(source, path + b".new")
            os.replace(path + b".new", path)
        added = [os.path.join(os.fsencode(self.tree), b"disk4",
                              b"added-%d-%s-" % (i, name) + os.fsencode(os.path.basename(sample)))
                 for i, (name, sample) in enumerate(zip((b"fail-always", b"twin", b"alone"), self.samples))]
        for path, sample in zip(added, self.samples):
            shutil.copyfile(sample, path)
        removed = [os.path.join(os.fsencode(self.tree), b"disk2", name) for name in sorted(
            os.listdir(os.path.join(os.fsencode(self.tree), b"disk2")))[-2:]]
        for path in removed:
            os.unlink(path)

        # Batches of two: the added files "fail-always" and "twin" share one, which fails on every try.
        second = os.path.join(self.root, "log-2")
        messages = self.finish(self.run_driver(second, "--workers", "2", "--batch-size", "2", fail_always=True))
        analysed = Batches(second).analysed()
        self.assertEqual(sorted(analysed), sorted(replaced + added), messages)
        self.assertEqual(analysed[added[0]], 3, messages)  # the first try and the two further ones
        self.assertIn("1 batches failed", messages)
        self.assertIn("3 new, 2 changed, 2 gone", messages)
        self.check_output(batch_failed=added[:2])

        # Third run: the failed batch's files are tried again, and nothing else.
        third = os.path.join(self.root, "log-3")
        messages = self.finish(self.run_driver(third, from_list=True))
        self.assertEqual(sorted(Batches(third).analysed()), sorted(added[:2]), messages)
        self.check_output()


if __name__ == "__main__":
    MORVELIN, DRIVER, SAMPLES, SCRATCH = (os.path.abspath(arg) for arg in sys.argv[1:5])
    os.makedirs(SCRATCH, exist_ok=True)
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
