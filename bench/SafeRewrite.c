/* The limit a safe rewrite of a file list can reach, as a plain C program:
 * for each file named, read it once, write its bytes once to a new file
 * beside it, flush that file to the disk, and rename it over the original.
 * The benchmarks time quill's runs against this one.
 *
 *   safe_rewrite FILE...
 *
 * Exit status 0 when every file was replaced, 1 at the first failure. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { BlockSize = 256 * 1024 };

static int Fail(const char* action, const char* path) {
  perror(action);
  fprintf(stderr, "safe_rewrite: %s '%s' failed\n", action, path);
  return 1;
}

static int WriteAll(int file, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(file, bytes, length);
    if (written < 0) return -1;
    bytes += written;
    length -= (size_t)written;
  }
  return 0;
}

static int Rewrite(const char* path, char* block) {
  char temporary[4096];
  const char* slash = strrchr(path, '/');
  const int directoryLength = slash ? (int)(slash - path + 1) : 0;
  if (snprintf(temporary, sizeof temporary, "%.*s.%s.safe-%ld", directoryLength, path,
               slash ? slash + 1 : path, (long)getpid()) >= (int)sizeof temporary) {
    return Fail("name", path);
  }
  const int source = open(path, O_RDONLY | O_CLOEXEC);
  if (source < 0) return Fail("open", path);
  const int target = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (target < 0) return Fail("create", temporary);
  for (;;) {
    const ssize_t got = read(source, block, BlockSize);
    if (got < 0) return Fail("read", path);
    if (got == 0) break;
    if (WriteAll(target, block, (size_t)got) != 0) return Fail("write", temporary);
  }
  close(source);
  if (fsync(target) != 0) return Fail("fsync", temporary);
  if (close(target) != 0) return Fail("close", temporary);
  if (rename(temporary, path) != 0) return Fail("rename", path);
  return 0;
}

int main(int argc, char** argv) {
  char* block = malloc(BlockSize);
  if (!block) return 1;
  for (int index = 1; index < argc; ++index) {
    if (Rewrite(argv[index], block) != 0) return 1;
  }
  free(block);
  return 0;
}
