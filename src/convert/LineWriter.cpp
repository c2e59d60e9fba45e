#include "convert/LineWriter.h"

#include <unistd.h>

#include <cerrno>

#include "convert/LineSink.h"
#include "platform/WriteAll.h"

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
  const int closeError = file_.Close().value();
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
  if (const std::error_code reason = quill::WriteAll(file_.Get(), std::string_view(data, size))) error_ = reason.value();
  return error_ == 0;
}

}  // namespace quill
