/*
 * Holds the search page's browser script as one string. It reads window.QuillSearch as it starts,
 * so the data and the form's elements must exist by then; otherwise it returns before showing the
 * form. Each area is a label, a page address and its entries, which are flattened into one list
 * with lower-case copies made once. On each input an entry matches if every word is in its name or
 * text, and at most 200 links are shown. List text goes in through textContent, so markup in a
 * name or description shows as plain characters.
 */
#include "site/SearchScript.h"

namespace quill {

namespace {

// Names that hold the words come before entries that only describe them.
constexpr std::string_view Script = R"js("use strict";
(function () {
  const areas = window.QuillSearch;
  const form = document.getElementById("search");
  const input = document.getElementById("q");
  const found = document.getElementById("found");
  const hits = document.getElementById("hits");
  if (!Array.isArray(areas) || !form || !input || !found || !hits) return;
  const shown = 200;
  // [area, anchor, name, text] for every entry of every area.
  const entries = [];
  areas.forEach((area, number) => area[2].forEach((entry) => entries.push([number].concat(entry))));
  const names = entries.map((entry) => entry[2].toLowerCase());
  const texts = entries.map((entry) => entry[3].toLowerCase());

  function hit(index) {
    const entry = entries[index];
    const area = areas[entry[0]];
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = area[1] + "#" + entry[1];
    link.textContent = entry[2];
    const where = document.createElement("span");
    where.textContent = " in " + area[0] + (entry[3] ? ": " + entry[3] : "");
    item.append(link, where);
    return item;
  }

  function search() {
    const words = input.value.toLowerCase().split(/\s+/).filter((word) => word.length > 0);
    hits.replaceChildren();
    hits.hidden = words.length === 0;
    found.hidden = words.length === 0;
    if (words.length === 0) return;
    const byName = [];
    const byText = [];
    for (let index = 0; index < names.length; ++index) {
      const name = names[index];
      const text = texts[index];
      if (!words.every((word) => name.includes(word) || text.includes(word))) continue;
      (words.some((word) => name.includes(word)) ? byName : byText).push(index);
    }
    const all = byName.concat(byText);
    for (const index of all.slice(0, shown)) hits.append(hit(index));
    found.textContent = all.length === 0 ? "No file found."
      : all.length === 1 ? "1 file found:"
      : all.length <= shown ? all.length + " files found:"
      : all.length + " files found; the first " + shown + ":";
  }

  form.hidden = false;
  input.addEventListener("input", search);
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    const first = hits.querySelector("a");
    if (first) window.location.href = first.href;
  });
  if (input.value) search();
})();
)js";

}  // namespace

// The view points at a constant that lives as long as the program, so a caller may keep it without
// copying.
std::string_view SearchScript() { return Script; }

}  // namespace quill
