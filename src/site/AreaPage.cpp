#include "site/AreaPage.h"

#include "screen/Cp437.h"
#include "site/EntryAnchors.h"
#include "site/SitePageParts.h"
#include "view/HtmlPage.h"

namespace quill {

namespace {

bool IsBlankGlyph(std::uint8_t glyph) { return glyph == ' ' || glyph == 0x00 || glyph == 0xFF; }

// Glyphs as UTF-8 text, each run of blanks one blank, none at either end;
// at most limit glyphs.
void AppendSqueezed(std::string& text, std::span<const Cell> cells, std::size_t& glyphs, std::size_t limit) {
  for (const Cell cell : cells) {
    if (glyphs >= limit) return;
    if (IsBlankGlyph(cell.Glyph)) {
      if (!text.empty() && text.back() != ' ') text += ' ';
      continue;
    }
    AppendCp437AsUtf8(text, cell.Glyph);
    ++glyphs;
  }
}

PageEntry DescribeEntry(const Canvas& canvas, EntryRows rows, EntryAnchors& anchors) {
  const std::span<const Cell> head = canvas.Row(rows.Head);
  std::size_t start = 0;
  while (start < head.size() && IsBlankGlyph(head[start].Glyph)) ++start;
  std::size_t end = start;
  std::string nameBytes;
  for (; end < head.size() && !IsBlankGlyph(head[end].Glyph); ++end) nameBytes += static_cast<char>(head[end].Glyph);

  PageEntry entry{anchors.Next(nameBytes), Cp437ToUtf8(nameBytes), {}};
  std::size_t glyphs = 0;
  AppendSqueezed(entry.Text, head.subspan(end), glyphs, SearchTextLimit);
  for (int row = rows.Head + 1; row <= std::min(rows.Last, canvas.Rows()); ++row) {
    if (!entry.Text.empty() && entry.Text.back() != ' ') entry.Text += ' ';
    AppendSqueezed(entry.Text, canvas.Row(row), glyphs, SearchTextLimit);
  }
  while (!entry.Text.empty() && entry.Text.back() == ' ') entry.Text.pop_back();
  if (!entry.Text.empty() && entry.Text.front() == ' ') entry.Text.erase(0, 1);
  return entry;
}

}  // namespace

AreaPageText MakeAreaPage(const LaidOutList& list, std::string_view boardTitle, std::string_view areaTitle) {
  const Canvas& canvas = list.Drawing;
  AreaPageText page;
  EntryAnchors anchors;
  std::vector<std::string> rowAnchors(static_cast<std::size_t>(canvas.Rows()) + 1);
  for (const EntryRows rows : list.Entries) {
    if (rows.Head < 1 || rows.Head > canvas.Rows()) continue;
    page.Entries.push_back(DescribeEntry(canvas, rows, anchors));
    // Two entries that start on one row (a cursor move drew one over the
    // other): the row carries the first one's anchor.
    std::string& anchor = rowAnchors[static_cast<std::size_t>(rows.Head)];
    if (anchor.empty()) anchor = page.Entries.back().Anchor;
  }

  std::string& html = page.Html;
  html = SitePageStart(std::string(areaTitle) + " - " + std::string(boardTitle), "../");
  html += "<nav><a href=\"../index.html\">" + HtmlText(boardTitle) + "</a></nav>\n";
  html += "<h1>" + HtmlText(areaTitle) + "</h1>\n";
  // A parser drops the line end right after <pre>; this one is there to be
  // dropped, so that a blank first row stays.
  html += "<pre>\n";
  for (int row = 1; row <= canvas.Rows(); ++row) {
    const std::string& anchor = rowAnchors[static_cast<std::size_t>(row)];
    std::string text = HtmlRowText(canvas, row);
    if (anchor.empty()) {
      html += text;
      continue;
    }
    text.pop_back();  // its line end, which stays outside the anchor's row
    html += "<span class=\"e\" id=\"" + anchor + "\">" + text + "</span>\n";
  }
  html += "</pre>\n";
  html += SitePageEnd();
  return page;
}

}  // namespace quill
