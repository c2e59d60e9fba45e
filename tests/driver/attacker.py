"""What another user on the board can do to an area while root's job runs
over it, for the tests of those runs (run it as that user, with setpriv):

  attacker.py swap A B SECONDS      swaps the names A and B in one step
                                    (renameat2 RENAME_EXCHANGE), again and
                                    again, for SECONDS
  attacker.py watch DIR NAME LINK SECONDS
                                    each time something is renamed to
                                    DIR/NAME, renames the link LINK over it
                                    at once (and makes LINK again), for
                                    SECONDS
  attacker.py append FILE STOP      opens FILE, appends one numbered line and
                                    closes it, a millisecond apart, until
                                    the file STOP is there; prints how many
                                    lines it appended
"""
import ctypes
import os
import struct
import sys
import time

libc = ctypes.CDLL(None, use_errno=True)
AT_FDCWD = -100
RENAME_EXCHANGE = 2
IN_MOVED_TO = 0x80


def swap(a, b, seconds):
    end = time.monotonic() + seconds
    swaps = 0
    while time.monotonic() < end:
        if libc.renameat2(AT_FDCWD, a.encode(), AT_FDCWD, b.encode(), RENAME_EXCHANGE) == 0:
            swaps += 1
    print(swaps)


def watch(directory, name, link, seconds):
    target = os.readlink(link)
    watcher = libc.inotify_init1(os.O_NONBLOCK)
    if watcher < 0 or libc.inotify_add_watch(watcher, directory.encode(), IN_MOVED_TO) < 0:
        sys.exit("no inotify")
    end = time.monotonic() + seconds
    planted = 0
    own = 0  # the renames of its own still to come as events
    while time.monotonic() < end:
        try:
            events = os.read(watcher, 65536)
        except BlockingIOError:
            time.sleep(0.0005)
            continue
        at = 0
        while at < len(events):
            _, mask, _, length = struct.unpack_from("iIII", events, at)
            moved = events[at + 16:at + 16 + length].rstrip(b"\0").decode()
            at += 16 + length
            if mask & IN_MOVED_TO and moved == name:
                if own > 0:
                    own -= 1
                    continue
                try:
                    os.rename(link, os.path.join(directory, name))
                    planted += 1
                    own += 1
                except OSError:
                    pass
                if not os.path.lexists(link):
                    os.symlink(target, link)
    print(planted)


def append(path, stop):
    appended = 0
    while not os.path.exists(stop):
        with open(path, "ab") as list_file:
            list_file.write(b"UP%06d.ZIP   [00]  Uploaded during the runs\r\n" % appended)
        appended += 1
        time.sleep(0.001)
    print(appended)


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "swap":
        swap(arguments[0], arguments[1], float(arguments[2]))
    elif command == "watch":
        watch(arguments[0], arguments[1], arguments[2], float(arguments[3]))
    elif command == "append":
        append(arguments[0], arguments[1])
    else:
        sys.exit(__doc__)
