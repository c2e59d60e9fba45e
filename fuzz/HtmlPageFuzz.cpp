// The canvas feed fed any file in blocks of any size, and its drawing
// written as the HTML page under any name. Checked on every page:
// - it is valid UTF-8, and holds no control character but the line end;
// - every "<" starts one of the page's own tags, every "&" one of the
//   four references it writes: nothing of the file or the name is markup;
// - it has one title and one <pre>, and the <pre> holds one line a row.
//
// Input: a flag byte (bit 0: PCBoard codes), a row limit byte (1..256), a
// block size byte, a name length byte, the name, then the file.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "support/MemoryOutput.h"
#include "text/Utf8.h"
#include "view/FeedFixture.h"
#include "view/HtmlPage.h"

namespace {

using quill::fuzz::InputReader;

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

void CheckCharacters(std::string_view page) {
  for (std::size_t at = 0; at < page.size();) {
    const quill::Utf8Step step = quill::DecodeUtf8(page.substr(at));
    FUZZ_CHECK(step.Kind == quill::Utf8Step::Outcome::Character);
    const char32_t character = step.CodePoint;
    FUZZ_CHECK(character == '\n' || (character >= 0x20 && (character < 0x7F || character > 0x9F)));
    at += step.Length;
  }
}

bool IsPageTag(std::string_view tag) {
  static const std::set<std::string_view> plain = {
      "<html>",
      "</html>",
      "<head>",
      "</head>",
      "<title>",
      "</title>",
      "<style>",
      "</style>",
      "<body>",
      "</body>",
      "<pre>",
      "</pre>",
      "</span>",
      "<!DOCTYPE html>",
      "<meta charset=\"utf-8\">",
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"};
  if (plain.contains(tag)) return true;
  // <span class="fX bY"> or <span class="fX bY k">
  constexpr std::string_view Hex = "0123456789ABCDEF";
  const bool shaped = (tag.size() == 20 || tag.size() == 22) && tag.starts_with("<span class=\"f") &&
                      tag.ends_with("\">") && tag.substr(15, 2) == " b";
  return shaped && Hex.find(tag[14]) != std::string_view::npos && tag[17] >= '0' && tag[17] <= '7' &&
         (tag.size() == 20 || tag.substr(18, 2) == " k");
}

void CheckMarkup(std::string_view page) {
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
    const std::size_t end = page.find('>', at);
    FUZZ_CHECK(end != std::string_view::npos);
    FUZZ_CHECK(IsPageTag(page.substr(at, end - at + 1)));
  }
  for (std::size_t at = page.find('&'); at != std::string_view::npos; at = page.find('&', at + 1)) {
    const std::string_view rest = page.substr(at);
    FUZZ_CHECK(rest.starts_with("&amp;") || rest.starts_with("&lt;") || rest.starts_with("&gt;") ||
               rest.starts_with("&quot;"));
  }
  FUZZ_CHECK(Count(page, "<title>") == 1 && Count(page, "</title>") == 1);
  FUZZ_CHECK(Count(page, "<pre>") == 1 && Count(page, "</pre>") == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  const bool pcb = (input.Byte() & 1) != 0;
  const int rowLimit = 1 + input.Byte();
  const std::size_t blockSize = 1 + input.Byte();
  const std::string_view name = input.Bytes(input.Byte());
  quill::test_support::FeedOf feed(std::string(input.Rest()), blockSize, quill::LayoutOptions{pcb, rowLimit});
  feed.Feed().ExtendToEnd();
  const quill::Canvas& canvas = feed.Feed().Drawing();

  quill::test_support::MemoryOutput out;
  FUZZ_CHECK(quill::WriteHtmlPage(canvas, name, out).Ok());
  const std::string& page = out.Text();
  CheckCharacters(page);
  CheckMarkup(page);
  const std::size_t pre = page.find("<pre>\n") + 6;
  const std::size_t preEnd = page.find("</pre>");
  FUZZ_CHECK(preEnd >= pre);
  FUZZ_CHECK(Count(std::string_view(page).substr(pre, preEnd - pre), "\n") == static_cast<std::size_t>(canvas.Rows()));
  return 0;
}
