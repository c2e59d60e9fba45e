#include "convert/LineWriter.h"

#include "convert/LineSink.h"
#include "platform/WriteAll.h"

namespace quill {

LineWriter::LineWriter(FileDescriptor file, std::string action, std::filesystem::path path)
    : file_(std::move(file)), action_(std::move(action)), path_(std::move(path)) {
  buffer_.reserve(BufferCapacity);
}

void LineWriter::WriteLine(std::string_view line) {
  WriteBytes(line);
  WriteBytes(DosLineEnd);
}

Status LineWriter::Written() const {
  if (failure_) return Error{action_, path_, failure_};
  return {};
}

void LineWriter::WriteThrough(std::string_view bytes) {
  Flush();
  if (failure_) return;
  // More than the buffer holds goes straight out.
  if (bytes.size() > BufferCapacity) return WriteOut(bytes);
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

Status LineWriter::Finish(Durability durability) {
  Flush();
  if (!failure_ && durability == Durability::Synced) failure_ = file_.Sync();
  const std::error_code closeFailure = file_.Close();
  if (!failure_) failure_ = closeFailure;
  return Written();
}

void LineWriter::Flush() {
  if (failure_) return;
  WriteOut(std::string_view(buffer_.data(), buffer_.size()));
  buffer_.clear();
}

void LineWriter::WriteOut(std::string_view bytes) { failure_ = WriteAll(file_.Get(), bytes); }

}  // namespace quill
