#include "convert/LineWriter.h"

#include <unistd.h>

#include <cerrno>

#include "convert/LineSink.h"

namespace quill {

LineWriter::LineWriter(FileDescriptor file) : file_(std::move(file)) { buffer_.reserve(BufferCapacity); }

bool LineWriter::WriteLine(std::string_view line) { return WriteBytes(line) && WriteBytes(DosLineEnd); }

bool LineWriter::WriteThrough(std::string_view bytes) {
  if (!Flush()) return false;
  // More than the buffer holds goes straight out.
  if (bytes.size() > BufferCapacity) return WriteAll(bytes.data(), bytes.size());
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return true;
}

int LineWriter::Finish(Durability durability) {
  Flush();
  if (error_ == 0 && durability == Durability::Synced && ::fsync(file_.Get()) != 0) error_ = errno;
  const int closeError = file_.Close();
  if (error_ == 0) error_ = closeError;
  return error_;
}

bool LineWriter::Flush() {
  if (error_ != 0) return false;
  const bool written = WriteAll(buffer_.data(), buffer_.size());
  buffer_.clear();
  return written;
}

bool LineWriter::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(file_.Get(), data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    if (written == 0) {  // no progress and no reason: do not spin
      error_ = EIO;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace quill
