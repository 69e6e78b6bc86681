#include "core/Messages.h"

#include <utility>

namespace {
TMessageSink& MessageSink() {
  static TMessageSink sink;
  return sink;
}
}  // namespace

void ReportMessage(std::uint8_t kind, const std::string& text) {
  if (MessageSink()) MessageSink()(kind, text);
}

TMessageSink SetMessageSink(TMessageSink sink) {
  std::swap(MessageSink(), sink);
  return sink;
}
