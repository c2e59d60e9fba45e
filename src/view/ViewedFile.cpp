/*
 * Opens a file for viewing and builds the chain of sources that its feed reads from. Each stage is
 * constructed over an earlier one, and the request decides which stage the feed is joined to.
 */
#include "view/ViewedFile.h"

#include <utility>

#include "platform/RegularFile.h"

namespace quill {

// The size is taken while the descriptor is still in opened, which is moved from afterwards.
// Either failure is handed back unchanged.
Result<std::unique_ptr<ViewedFile>> ViewedFile::Open(const std::filesystem::path& path, const ConfigRecord& config,
                                                     const ViewRequest& request) {
  Result<FileDescriptor> opened = OpenRegularFile(path);
  if (!opened) return opened.Failure();
  const Result<std::int64_t> size = FileSize(opened.Value(), path);
  if (!size) return size.Failure();
  return std::make_unique<ViewedFile>(NamedFile{std::move(opened).Value(), path},
                                      static_cast<std::uint64_t>(size.Value()), config, request);
}

// Source returns a reference to one of the members, so counted_, separated_ and coloured_ must be
// constructed before feed_.
ViewedFile::ViewedFile(NamedFile file, std::uint64_t size, const ConfigRecord& config, const ViewRequest& request)
    : file_(std::move(file)),
      blocks_(file_),
      counted_(blocks_, size),
      separator_(config, request.Rules.Entries, SeparatorWork::Mark, request.Rules.Colours()),
      colours_(config),
      separated_(counted_, separator_),
      coloured_(separated_, colours_),
      feed_(Source(request), counted_, LayoutOptions{request.Rules.Colours(), request.RowLimit}) {}

// Without a preview the feed gets the counted blocks; a preview adds the separator, and the
// colours only where the rules ask for them.
BlockSource& ViewedFile::Source(const ViewRequest& request) {
  if (!request.Preview) return counted_;
  if (!request.Rules.Colours()) return separated_;
  return coloured_;
}

}  // namespace quill
