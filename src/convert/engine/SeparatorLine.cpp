#include "convert/engine/SeparatorLine.h"

#include <algorithm>
#include <iterator>

#include "screen/ControlBytes.h"

namespace quill {

namespace {

constexpr char SeparatorStartBytes[] = {static_cast<char>(ControlByte::Escape), '['};
constexpr std::string_view SeparatorStart{SeparatorStartBytes, std::size(SeparatorStartBytes)};
constexpr std::string_view SeparatorCodeEnd = ";1m";

// Bytes that would end a line or the whole list once written.
bool BreaksList(char byte) {
  return byte == ControlByte::CarriageReturn || byte == ControlByte::LineFeed || byte == ControlByte::EndOfFile;
}

void AppendWhole(std::string& to, std::string_view text) {
  std::copy_if(text.begin(), text.end(), std::back_inserter(to), [](char byte) { return !BreaksList(byte); });
}

// "3" and an ANSI colour digit: the codes the setup derives.
bool IsSetupCode(std::string_view code) {
  return code.size() == 2 && code[0] == '3' && code[1] >= '0' && code[1] <= '7';
}

}  // namespace

std::string MakeSeparatorCode(const ConfigRecord& config) {
  std::string code;
  // The code is two bytes of the same record: the same care applies.
  AppendWhole(code, config.SeparatorCode());
  return code;
}

std::string MakeSeparatorLine(const ConfigRecord& config) {
  std::string line(SeparatorStart);
  line += MakeSeparatorCode(config);
  line += SeparatorCodeEnd;
  AppendWhole(line, config.SeparatorText());
  return line;
}

bool MatchesSeparatorShape(std::string_view line, std::string_view ownCode) {
  if (line.size() > MaxOldSeparatorLength || !line.starts_with(SeparatorStart)) return false;
  const std::string_view rest = line.substr(SeparatorStart.size());
  const std::size_t codeEnd = rest.find(SeparatorCodeEnd);
  if (codeEnd == std::string_view::npos) return false;
  // The first ";1m" ends the code; a code of the setup's or the list's own.
  const std::string_view code = rest.substr(0, codeEnd);
  if (code.empty() || IsSetupCode(code)) return true;
  return !ownCode.empty() && rest.starts_with(ownCode) && rest.substr(ownCode.size()).starts_with(SeparatorCodeEnd);
}

}  // namespace quill
