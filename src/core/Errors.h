#pragma once
// The one error hierarchy of the program. Every operation that fails raises
// one of these; none returns an error code. The readers of the game's text
// formats catch `Exception` and pass its message on to ReportMessage.

#include <cstdint>
#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

// A file operation failed; ErrorCode is the operating system's own code.
class EInOutError : public Exception {
 public:
  EInOutError(std::int32_t errorCode, std::string message)
      : Exception(std::move(message)), ErrorCode(errorCode) {}

  std::int32_t ErrorCode;
};

// A strict text-to-number conversion failed.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A list was indexed outside 0 .. Count - 1.
class EListError : public Exception {
 public:
  using Exception::Exception;
};
