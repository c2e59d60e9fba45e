/*
 * Wraps errno as an error_code; call it before anything else can change errno.
 */
#include <cerrno>

#include "platform/Error.h"

namespace quill {

std::error_code LastSystemError() { return {errno, std::generic_category()}; }

}  // namespace quill
