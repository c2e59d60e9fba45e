// The site `quill site` makes of the real lists in tests/data, in headless
// Chromium as a visitor sees it: the index opened from disk, every area's
// page followed from it and its cells checked, pixel by pixel, against the
// canvas `quill view --html` draws of the same list; a file found with the
// search and its hit followed to the entry's anchor; no sideways scrolling
// on a phone; the pages with scripts off; nothing the pages' security
// policy had to stop. Screenshots at both widths are left in the shots
// folder.
//
//   node site_browser.mjs QUILL SOURCE_DIR SHOTS_DIR WORK_DIR

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const [quill, sourceDir, shotsDir, workDir] = process.argv.slice(2);
const failures = [];
let checks = 0;
function expect(condition, what) {
  ++checks;
  if (!condition) {
    failures.push(what);
    console.log("FAILED: " + what);
  }
}

// The VGA's 16 colours, as the pages' classes give them.
const Vga = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
  "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"];
const rgb = (hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));

// A board of the real lists, each in a folder of its own; an areas file
// with titles, one of them hostile.
function makeBoard() {
  const lists = path.join(sourceDir, "tests/data/files_bbs");
  const board = path.join(workDir, "board");
  const areaLines = [];
  const areas = [];
  for (const name of fs.readdirSync(lists).filter((file) => file.endsWith(".bbs")).sort()) {
    const folder = path.join(board, name.replace(/^files_bbs-/, "").replace(/\.bbs$/, ""));
    fs.mkdirSync(folder, { recursive: true });
    fs.copyFileSync(path.join(lists, name), path.join(folder, "FILES.BBS"));
    const title = areas.length === 0 ? "<b>Games</b> & \"demos\"" : path.basename(folder);
    areaLines.push(folder + "\t" + title);
    areas.push({ folder, title, list: path.join(folder, "FILES.BBS") });
  }
  fs.writeFileSync(path.join(workDir, "areas.txt"), areaLines.join("\n") + "\n");
  return areas;
}

// The cells of a `quill view --html` page: [glyph, foreground, background] per column.
function viewCanvas(list) {
  const page = execFileSync(quill, ["view", list, "--html"], { maxBuffer: 1 << 28 }).toString("utf8");
  const drawing = page.slice(page.indexOf("<pre>\n") + 6, page.lastIndexOf("</pre>"));
  const decode = (text) => text.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, "\"").replace(/&amp;/g, "&");
  return drawing.split("\n").slice(0, -1).map((row) => {
    const cells = [];
    for (const span of row.matchAll(/<span class="f([0-9A-F]) b([0-7])( k)?">([^<]*)<\/span>/g)) {
      for (const glyph of decode(span[4])) cells.push([glyph, parseInt(span[1], 16), parseInt(span[2], 16)]);
    }
    while (cells.length < 80) cells.push([" ", 7, 0]);
    return cells;
  });
}

// An 8-bit RGB or RGBA PNG, not interlaced, as Chromium writes its shots.
function decodePng(buffer) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("not an 8-bit PNG without interlacing");
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (value + predicted) & 255;
    }
  }
  return { width, height, at: (x, y) => [0, 1, 2].map((c) => pixels[y * stride + x * channels + c]) };
}

// How many pixels of a box have each colour ("r,g,b").
function colours(shot, left, top, right, bottom) {
  const counts = new Map();
  for (let y = Math.ceil(top); y < Math.min(bottom, shot.height); ++y) {
    for (let x = Math.ceil(left); x < Math.min(right, shot.width); ++x) {
      const key = shot.at(x, y).join(",");
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  }
  return counts;
}

// The colour most pixels of a box have.
function dominant(shot, left, top, right, bottom) {
  const counts = colours(shot, left, top, right, bottom);
  let best = "";
  let most = -1;
  for (const [key, count] of counts) if (count > most) [best, most] = [key, count];
  return best;
}

// A cell's look: a full block the dominant colour of its inside, a half
// block both colours, each in its half; any other glyph its own two colours.
function cellLooksRight(shot, box, column, row, [glyph, fg, bg]) {
  const colour = (index) => rgb(Vga[index]).join(",");
  const left = box.left + column * box.cell + 1.5;
  const right = box.left + (column + 1) * box.cell - 1.5;
  const top = box.top + row * box.row + 2;
  const bottom = box.top + (row + 1) * box.row - 2;
  const middleY = (top + bottom) / 2;
  const middleX = (left + right) / 2;
  switch (glyph) {
    case "\u2588":
    case "\u2593":
      return dominant(shot, left, top, right, bottom) === colour(fg);
    case "\u2580":
      return dominant(shot, left, top, right, middleY - 1) === colour(fg) &&
        dominant(shot, left, middleY + 1, right, bottom) === colour(bg);
    case "\u2584":
      return dominant(shot, left, top, right, middleY - 1) === colour(bg) &&
        dominant(shot, left, middleY + 1, right, bottom) === colour(fg);
    case "\u258C":
      return dominant(shot, left, top, middleX - 0.5, bottom) === colour(fg) &&
        dominant(shot, middleX + 0.5, top, right, bottom) === colour(bg);
    case "\u2590":
      return dominant(shot, left, top, middleX - 0.5, bottom) === colour(bg) &&
        dominant(shot, middleX + 0.5, top, right, bottom) === colour(fg);
    case "\u2592": {
      const seen = dominant(shot, left, top, right, bottom);
      return seen === colour(fg) || seen === colour(bg);
    }
    default: {
      // A letter: its cell in its two colours only (the face is drawn
      // crisp at 16 pixels), and the background among them.
      const counts = colours(shot, box.left + column * box.cell, box.top + row * box.row,
        box.left + (column + 1) * box.cell, box.top + (row + 1) * box.row);
      const all = [...counts.values()].reduce((sum, count) => sum + count, 0);
      const own = (counts.get(colour(bg)) || 0) + (fg === bg ? 0 : counts.get(colour(fg)) || 0);
      return counts.has(colour(bg)) && own >= 0.95 * all;
    }
  }
}

async function checkAreaPage(page, area, link) {
  await Promise.all([page.waitForNavigation(), page.click(`a[href="${link}"]`)]);
  await page.evaluate(() => document.fonts.ready);
  const seen = await page.evaluate(() => {
    const pre = document.querySelector("pre");
    const box = pre.getBoundingClientRect();
    const rows = pre.textContent.split("\n").length - 1;
    return {
      title: document.title, heading: document.querySelector("h1").textContent, rows,
      box: { left: box.left + window.scrollX, top: box.top + window.scrollY, cell: box.width / 80, row: box.height / rows },
      font: [...document.fonts].some((face) => face.family.replace(/"/g, "") === "Px IBM VGA8" && face.status === "loaded"),
    };
  });
  const canvas = viewCanvas(area.list);
  expect(seen.heading === area.title, `${area.title}: the heading is the area's title, not ${seen.heading}`);
  expect(seen.title.startsWith(area.title), `${area.title}: the page's title names the area: ${seen.title}`);
  expect(seen.rows === canvas.length, `${area.title}: ${seen.rows} rows on the page, ${canvas.length} on the canvas`);
  expect(seen.font, `${area.title}: the site's VGA font is loaded`);
  expect(Math.abs(seen.box.cell - 8) < 0.01, `${area.title}: cells are 8 pixels wide at 1280, not ${seen.box.cell}`);

  const shot = decodePng(await page.screenshot({ fullPage: true }));
  let cells = 0;
  let agreeing = 0;
  const differing = [];
  for (let row = 0; row < canvas.length; ++row) {
    for (let column = 0; column < 80; ++column) {
      ++cells;
      if (cellLooksRight(shot, seen.box, column, row, canvas[row][column])) ++agreeing;
      else if (differing.length < 10) differing.push(`${column + 1},${row + 1}`);
    }
  }
  console.log(`${area.title}: ${agreeing} of ${cells} cells agree; first differing: ${differing.join(" ")}`);
  expect(cells > 0 && agreeing / cells >= 0.99, `${area.title}: ${agreeing} of ${cells} cells carry the canvas's colours`);
}

async function main() {
  fs.mkdirSync(shotsDir, { recursive: true });
  const areas = makeBoard();
  const out = path.join(workDir, "site");
  execFileSync(quill, ["site", out, "--areas=" + path.join(workDir, "areas.txt"), "--entries=name",
    "--title=The <Night> Owl"], { stdio: "inherit" });

  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--force-color-profile=srgb",
    "--force-device-scale-factor=1", "--user-data-dir=" + fs.mkdtempSync(path.join(workDir, "profile-"))];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args, timeout: 60000 });
  try {
    const page = await browser.newPage();
    const refused = [];
    page.on("console", (message) => {
      if (/Content Security Policy|Refused to/.test(message.text())) refused.push(message.text());
    });
    page.on("pageerror", (error) => refused.push("script error: " + error.message));
    await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
    await page.setViewport({ width: 1280, height: 900 });
    const index = pathToFileURL(path.join(out, "index.html")).href;
    await page.goto(index);

    const links = await page.$$eval("tbody a", (anchors) => anchors.map((a) => [a.getAttribute("href"), a.textContent]));
    expect(links.length === areas.length, `the index links ${links.length} areas of ${areas.length}`);
    expect((await page.$eval("h1", (h) => h.textContent)) === "The <Night> Owl", "the index is titled with the board's title");
    await page.screenshot({ path: path.join(shotsDir, "index-1280.png"), fullPage: true });
    for (const [link, title] of links) {
      const area = areas.find((candidate) => candidate.title === title);
      expect(area !== undefined, `the index's area ${title} is one of the board's`);
      if (!area) continue;
      await page.goto(index);
      await checkAreaPage(page, area, link);
      if (area === areas[0]) await page.screenshot({ path: path.join(shotsDir, "area-1280.png") });
    }

    // A file name typed into the search, its hit followed to its anchor.
    await page.goto(index);
    await page.type("#q", "xwingupd");
    await page.waitForSelector("#hits a");
    const hit = await page.$eval("#hits a", (a) => [a.getAttribute("href"), a.textContent]);
    expect(hit[1] === "XWINGUPD.ZIP", `the first hit for xwingupd is XWINGUPD.ZIP, not ${hit[1]}`);
    expect(hit[0].endsWith("#XWINGUPD.ZIP"), `its link points at the entry's anchor: ${hit[0]}`);
    await page.screenshot({ path: path.join(shotsDir, "search-1280.png") });
    await Promise.all([page.waitForNavigation(), page.click("#hits a")]);
    // Where the entry stands once the face has loaded, as the visitor sees it.
    await page.evaluate(() => document.fonts.ready);
    const target = await page.evaluate(() => {
      const entry = document.querySelector(":target");
      return entry && { id: entry.id, text: entry.textContent, top: entry.getBoundingClientRect().top, hash: location.hash };
    });
    expect(target !== null && target.id === "XWINGUPD.ZIP", "the hit's page has the entry as its target");
    expect(target !== null && target.text.startsWith("XWINGUPD.ZIP"), "the target row is the entry's head");
    // Within half a row: the row is placed before the face has loaded.
    expect(target !== null && target.top > -2 && target.top < 8,
      `the entry stands at the top of the window: ${target && target.top}`);
    // A description word finds entries of other areas too.
    await page.goto(index);
    await page.type("#q", "ultrasound");
    await page.waitForSelector("#hits a");
    const found = await page.$eval("#found", (p) => p.textContent);
    expect(/^\d+ files found/.test(found), `words of a description find files: ${found}`);

    // A phone: no sideways scrolling, on the index and on every page.
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    for (const link of [null, ...links.map(([href]) => href)]) {
      await page.goto(link ? new URL(link, index).href : index);
      await page.evaluate(() => document.fonts.ready);
      const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
      expect(widths[0] <= widths[1], `${link || "index.html"} at 390 pixels: ${widths[0]} wide in ${widths[1]}`);
      if (!link) await page.screenshot({ path: path.join(shotsDir, "index-390.png"), fullPage: true });
      if (link === links[0][0]) await page.screenshot({ path: path.join(shotsDir, "area-390.png") });
    }

    // Scripts off: the table and the pages are all there, the search is not offered.
    await page.setJavaScriptEnabled(false);
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(index);
    const plain = await page.evaluate(() => [document.querySelectorAll("tbody a").length, document.getElementById("search").hidden]);
    expect(plain[0] === areas.length && plain[1], `without scripts the table has ${plain[0]} areas and the search stays hidden`);
    await page.goto(new URL(links[0][0], index).href);
    expect((await page.$$("pre span")).length > 0, "without scripts an area's page shows its list");

    expect(refused.length === 0, "nothing was refused or failed: " + refused.join("; "));
  } finally {
    await browser.close();
  }
  console.log(`site browser checks: ${checks - failures.length} passed, ${failures.length} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log("FAILED: " + (error.stack || error));
  process.exit(1);
});
