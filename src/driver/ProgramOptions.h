#pragma once
// What the options of the command line ask for, read by one table of the
// options the program knows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/engine/EntryLayout.h"
#include "driver/CommandLine.h"

namespace quill {

// The modes an option belongs to; one that is given for another mode
// starts nothing.
enum class OptionScope { Any, Conversion, View, ConversionOrView, Site, ConversionOrSite, ConversionViewOrSite };

struct ProgramOptions {
  bool Quiet = false;                         // -q, --quiet: nothing drawn, nothing paced
  bool Help = false;                          // -h, --help
  bool Version = false;                       // --version
  bool Preview = false;                       // --preview: the viewer shows a conversion's result
  bool Html = false;                          // --html: the viewer writes a web page instead
  std::optional<std::string> PngFile;         // --png=FILE: the viewer writes a picture instead
  bool Verbose = false;                       // -v, --verbose: a line per area on stdout
  bool Backup = false;                        // --backup: NAME.BAK beside the list
  bool Stdout = false;                        // --stdout: the converted list on stdout, no file touched
  LayoutChoice Entries = LayoutChoice::Auto;  // --entries=auto|counter|name|column1
  std::optional<std::string> AreasFile;       // --areas=FILE ("-": standard input)
  int Jobs = 0;                               // -j N, --jobs=N; 0: as many as there are cores
  int WaitSeconds = 600;                      // --wait=SECONDS: the longest wait on another run
  std::optional<std::string> Title;           // --title=TEXT: the board's title on its web site
  // The first option that cannot be taken, and why: unknown, a value
  // missing or not wanted, a value out of range. Empty when all are fine.
  std::string Problem;
  // The options given that belong to one mode only, by name, in order.
  std::vector<std::pair<std::string, OptionScope>> Scoped;
};

// A page or a picture is all the viewer makes: no screen is drawn.
inline bool WritesWebOutput(const ProgramOptions& options) { return options.Html || options.PngFile.has_value(); }

ProgramOptions ReadOptions(const std::vector<OptionWord>& options);

// For ParseCommandLine: the short options whose value may be the next word.
bool TakesNextWord(std::string_view option);

// One option of the table, as --help lists it.
struct OptionHelp {
  std::string_view Long;       // "--jobs"
  std::string_view Short;      // "-j", or empty
  std::string_view ValueName;  // "N", or empty for a switch
  OptionScope Scope;
  std::string_view Line;  // what it does, one line
};
// Every option the program reads, in the table's order.
std::vector<OptionHelp> OptionHelpList();

// The arguments after the program name, words and options read.
struct ReadCommand {
  CommandLine Line;
  ProgramOptions Options;
};
ReadCommand ReadArguments(const std::vector<std::string>& arguments);

}  // namespace quill
