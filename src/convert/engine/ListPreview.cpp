#include "convert/engine/ListPreview.h"

#include <memory>
#include <string>
#include <utility>

#include "convert/engine/BlockSource.h"
#include "convert/engine/LineReader.h"
#include "platform/NamedFile.h"
#include "platform/RegularFile.h"
#include "platform/WriteAll.h"

namespace quill {

namespace {

constexpr std::size_t BufferSize = 256 * 1024;

// The converted bytes to an open file through a buffer; the first failure
// sticks.
class FileSink final : public LineSink {
 public:
  explicit FileSink(NativeFile out) : out_(out), buffer_(std::make_unique<char[]>(BufferSize)) {
    UseBuffer({buffer_.get(), BufferSize});
  }
  std::error_code Flush() {
    if (!failure_) failure_ = WriteAll(out_, Buffered());
    UseBuffer({buffer_.get(), BufferSize});
    return failure_;
  }

 private:
  void Overflow(std::string_view bytes) override {
    // Flush makes the buffer writable again even when it failed, so MarkFailed has to close it
    // each time.
    if (Flush() || Failed()) return MarkFailed();
    if (bytes.size() >= BufferSize) {
      failure_ = WriteAll(out_, bytes);
    } else {
      Write(bytes);
    }
    if (failure_) MarkFailed();
  }

  NativeFile out_;
  std::unique_ptr<char[]> buffer_;
  std::error_code failure_;
};

// Counts only: for the check made before anything is written.
class NoSink final : public LineSink {
  // No buffer is ever set, so every write with bytes in it lands here and is dropped without
  // marking a failure.
  void Overflow(std::string_view) override {}
};

// Counts only until the first entry head, which is all the check before
// writing needs to know: the pass ends there (as after a failed write, but
// with no failure), so a list with entries is not converted twice.
class UntilFirstHead final : public LineSink {
 public:
  void Watch(const ListConverter& converter) { converter_ = &converter; }

 private:
  // Without a buffer, every write comes here.
  void Overflow(std::string_view) override {
    if (converter_ != nullptr && converter_->Counts().Separators.EntryHeads > 0) MarkFailed();
  }
  const ListConverter* converter_ = nullptr;
};

Result<ListCounts> Convert(const std::filesystem::path& list, const ConfigRecord& config, const RuleSet& rules,
                           LineSink& out, UntilFirstHead* watcher = nullptr) {
  Result<FileDescriptor> opened = OpenRegularFile(list);
  if (!opened) return opened.Failure();
  const NamedFile file{std::move(opened).Value(), list};
  DescriptorBlocks blocks(file);
  LineReader reader(blocks);
  PassProgress unwatched;
  ListConverter converter(config, rules);
  if (watcher != nullptr) watcher->Watch(converter);
  if (Status converted = converter.Convert(reader, out, unwatched); !converted) return converted.Failure();
  return converter.Counts();
}

// The counts of a run as far as its first entry head.
Result<ListCounts> CountUntilFirstHead(const std::filesystem::path& list, const ConfigRecord& config,
                                       const RuleSet& rules) {
  UntilFirstHead counted;
  return Convert(list, config, rules, counted, &counted);
}

}  // namespace

Result<ListCounts> CountList(const std::filesystem::path& list, const ConfigRecord& config, const RuleSet& rules) {
  NoSink counted;
  return Convert(list, config, rules, counted);
}

Status FindWithAuto(const std::filesystem::path& list, const ConfigRecord& config, const RuleSet& rules,
                    ListCounts& counts) {
  // The way back finds no entries of its own to warn of.
  if (rules.Strips() || !counts.LayoutAsked || !FoundNoEntry(counts)) return {};
  const Result<ListCounts> found = CountList(list, config, RuleSet{.Pass = rules.Pass, .Entries = LayoutChoice::Auto});
  if (!found) return found.Failure();
  counts.AutoFinds = LayoutFinding{found.Value().Layout, found.Value().Separators.EntryHeads};
  if (!ConvertedInOtherLayout(counts)) return {};
  return Error{ErrorAction::Convert, list, ConvertedInAnotherLayout(counts.Layout, counts.AutoFinds->Layout)};
}

Result<ListCounts> WriteConvertedList(const std::filesystem::path& list, const ConfigRecord& config,
                                      const RuleSet& rules, NativeFile out) {
  // Only a layout asked for can find no entry where auto would.
  if (!rules.Strips() && AskedLayout(rules.Entries)) {
    Result<ListCounts> counts = CountUntilFirstHead(list, config, rules);
    if (!counts) return counts;
    if (Status found = FindWithAuto(list, config, rules, counts.Value()); !found) return found.Failure();
  }
  FileSink sink(out);
  const Result<ListCounts> written = Convert(list, config, rules, sink);
  if (!written) return written;
  if (const std::error_code reason = sink.Flush()) return Error{ErrorAction::Write, "standard output", reason};
  return written;
}

}  // namespace quill
