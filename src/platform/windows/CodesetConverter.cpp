#include "platform/CodesetConverter.h"

namespace quill {

// No iconv here: an 8-bit set is never chosen on Windows (the locale names
// none, and QUILL_CHARSET names only UTF-8, CP437 or ASCII).
struct CodesetConverter::State {};

namespace {
Error NoIconv() { return Error{ErrorAction::Convert, {}, std::make_error_code(std::errc::function_not_supported)}; }
}  // namespace

Result<CodesetConverter> CodesetConverter::Open(const std::string&, const std::string&) { return NoIconv(); }

CodesetConverter::CodesetConverter(std::unique_ptr<State> state) : state_(std::move(state)) {}
CodesetConverter::CodesetConverter(CodesetConverter&& other) noexcept = default;
CodesetConverter::~CodesetConverter() = default;

Result<std::string> CodesetConverter::Convert(std::string_view) { return NoIconv(); }

}  // namespace quill
