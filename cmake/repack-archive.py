#!/usr/bin/env python3
"""Writes a .tar.gz or .zip again so that the same files give the same
bytes: entries in the order of their names, owned by root (0/0), every one
dated DATE (seconds since 1970, UTC), their modes kept; gzip without a name
or time of its own. Entries under a --drop folder (below the archive's top
folder) are left out, with the folder itself. Of a .deb only the headers
of its ar members are set (date, root, mode 0644, whatever the builder's
umask made of them): cpack writes their contents the same way each time.

    repack-archive.py ARCHIVE DATE [--drop=FOLDER]...
"""
import gzip
import io
import os
import sys
import tarfile
import time
import zipfile


def dropped(name, drops):
    # The top folder is the package's own (quill-0.3.0-linux-amd64/).
    inner = name.rstrip("/").split("/", 1)[1] if "/" in name.rstrip("/") else ""
    return any(inner == drop or inner.startswith(drop + "/") for drop in drops)


def repack_tar(path, date, drops):
    with tarfile.open(path, "r:gz") as source:
        members = [(m, source.extractfile(m).read() if m.isfile() else None) for m in source.getmembers()]
    members = [(m, data) for m, data in members if not dropped(m.name, drops)]
    members.sort(key=lambda pair: pair[0].name)
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.GNU_FORMAT) as target:
        for member, data in members:
            member.mtime = date
            member.uid = member.gid = 0
            member.uname = member.gname = "root"
            target.addfile(member, io.BytesIO(data) if data is not None else None)
    with open(path + ".part", "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as zipped:
            zipped.write(raw.getvalue())
    os.replace(path + ".part", path)


def repack_zip(path, date, drops):
    stamp = time.gmtime(max(date, 315532800))[:6]  # a zip's dates start in 1980
    with zipfile.ZipFile(path) as source:
        entries = [(info, source.read(info)) for info in source.infolist() if not dropped(info.filename, drops)]
    entries.sort(key=lambda pair: pair[0].filename)
    with zipfile.ZipFile(path + ".part", "w") as target:
        for info, data in entries:
            fresh = zipfile.ZipInfo(info.filename, stamp)
            fresh.create_system = 3  # Unix, so the modes below are read
            fresh.external_attr = info.external_attr & 0xFFFF0010
            fresh.compress_type = zipfile.ZIP_STORED if info.is_dir() else zipfile.ZIP_DEFLATED
            target.writestr(fresh, data, compresslevel=9)
    os.replace(path + ".part", path)


def repack_deb(path, date):
    with open(path, "rb") as deb:
        data = deb.read()
    magic = b"!<arch>\n"
    if not data.startswith(magic):
        sys.exit(f"{path}: no ar archive")
    out, at = [magic], len(magic)
    while at < len(data):
        header = data[at:at + 60]
        size = int(header[48:58])
        fields = header[:16] + b"%-12d%-6d%-6d%-8s" % (date, 0, 0, b"100644") + header[48:]
        out.append(fields + data[at + 60:at + 60 + size + size % 2])
        at += 60 + size + size % 2
    with open(path + ".part", "wb") as deb:
        deb.write(b"".join(out))
    os.replace(path + ".part", path)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    path, date = argv[1], int(argv[2])
    drops = [arg[len("--drop="):].strip("/") for arg in argv[3:] if arg.startswith("--drop=")]
    if path.endswith(".tar.gz"):
        repack_tar(path, date, drops)
    elif path.endswith(".zip"):
        repack_zip(path, date, drops)
    elif path.endswith(".deb"):
        repack_deb(path, date)
    else:
        sys.exit(f"{path}: not a .tar.gz, a .zip or a .deb")


if __name__ == "__main__":
    main(sys.argv)
