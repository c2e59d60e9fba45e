#pragma once
// A file as `quill view` reads it: in blocks, converted on the way for a
// preview as a run converts it (the same line rules, block by block), and
// laid out as far as asked. Printing and every other output that needs the
// whole drawing call Feed().ExtendToEnd() and take Feed().Drawing(): the
// file laid out up to the row limit, never read further.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "config/ConfigRecord.h"
#include "convert/engine/BlockSource.h"
#include "convert/engine/ColourPass.h"
#include "convert/engine/SeparatorStream.h"
#include "platform/NamedFile.h"
#include "platform/Result.h"
#include "view/CanvasFeed.h"
#include "view/ConvertedBlocks.h"
#include "view/CountedBlocks.h"
#include "view/ViewRun.h"

namespace quill {

class ViewedFile {
 public:
  // Opens a regular file (an Error with "Cannot read" otherwise); nothing
  // is read yet.
  static Result<std::unique_ptr<ViewedFile>> Open(const std::filesystem::path& path, const ConfigRecord& config,
                                                  const ViewRequest& request);

  ViewedFile(NamedFile file, std::uint64_t size, const ConfigRecord& config, const ViewRequest& request);
  ViewedFile(const ViewedFile&) = delete;
  ViewedFile& operator=(const ViewedFile&) = delete;

  CanvasFeed& Feed() { return feed_; }

 private:
  BlockSource& Source(const ViewRequest& request);

  NamedFile file_;
  DescriptorBlocks blocks_;
  CountedBlocks counted_;
  SeparatorStream separator_;
  ColourStream colours_;
  ConvertedBlocks separated_;
  ConvertedBlocks coloured_;
  CanvasFeed feed_;
};

}  // namespace quill
