// Exception classes the run-time stand-ins raise where the original library
// raised one; callers catch them at the place the failure is handled.
#pragma once

#include <stdexcept>
#include <string>

struct Exception : std::runtime_error {
  explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
  std::string Message() const { return what(); }
};
struct EConvertError : Exception { using Exception::Exception; };
struct EStreamError : Exception { using Exception::Exception; };
struct EFOpenError : EStreamError { using EStreamError::EStreamError; };
struct EFCreateError : EStreamError { using EStreamError::EStreamError; };
struct EReadError : EStreamError { using EStreamError::EStreamError; };
struct EWriteError : EStreamError { using EStreamError::EStreamError; };
struct EListError : Exception { using Exception::Exception; };
