#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal of its own and keeps every byte it
writes there, unchanged (no terminal emulator in between to re-encode it).

  pty_run.py OUT [--size COLSxROWS] [--stderr FILE] [--timeout S]
             [--expect BYTES --send BYTES]... -- COMMAND [ARG...]

Each --expect waits until BYTES has appeared in the output after the point
where the previous one was found, then the --send that follows it is typed.
Arguments are taken as raw bytes, so $'\\xe9' types the byte E9h. Exits with
the command's exit code (128 + N after signal N); 124 when the timeout ran
out, with the command killed.
"""
import os
import pty
import select
import signal
import struct
import sys
import termios
import fcntl
import time


def parse(argv):
    options = {"size": (80, 25), "stderr": None, "timeout": 30.0, "steps": []}
    out = argv[0]
    at = 1
    while argv[at] != "--":
        name, value = argv[at], argv[at + 1]
        at += 2
        if name == "--size":
            columns, rows = value.split("x")
            options["size"] = (int(columns), int(rows))
        elif name == "--stderr":
            options["stderr"] = value
        elif name == "--timeout":
            options["timeout"] = float(value)
        elif name == "--expect":
            options["steps"].append([os.fsencode(value), b""])
        elif name == "--send":
            options["steps"][-1][1] = os.fsencode(value)
        else:
            sys.exit("pty_run.py: unknown option " + name)
    return out, options, argv[at + 1:]


def main():
    out, options, command = parse(sys.argv[1:])
    pid, master = pty.fork()
    if pid == 0:
        columns, rows = options["size"]
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        if options["stderr"]:
            os.dup2(os.open(options["stderr"], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 2)
        os.execvp(command[0], command)
    output = bytearray()
    searched = 0
    steps = list(options["steps"])
    deadline = time.monotonic() + options["timeout"]
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            open(out, "wb").write(output)
            print("pty_run.py: timed out; steps left: %r" % steps, file=sys.stderr)
            sys.exit(124)
        ready, _, _ = select.select([master], [], [], min(left, 0.1))
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                break
            output += chunk
        while steps:
            found = output.find(steps[0][0], searched)
            if found < 0:
                break
            searched = found + len(steps[0][0])
            os.write(master, steps[0][1])
            steps.pop(0)
    _, status = os.waitpid(pid, 0)
    open(out, "wb").write(output)
    if steps:
        print("pty_run.py: never seen: %r" % steps[0][0], file=sys.stderr)
    sys.exit(os.waitstatus_to_exitcode(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))


main()
