#pragma once
// What the readers passed to ReportMessage while a command ran. The saver
// drops these messages; the inspector keeps them, so that a mod maker sees
// what a reader absorbed (a bad line, an index out of range) instead of only
// its result.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/TextScan.h"

class JsonWriter;

struct TRecordedMessage {
  std::uint8_t Kind;
  std::string Text;
};

// Installs itself as the message sink for its lifetime and puts the sink it
// replaced back when it goes.
class TMessageRecorder {
 public:
  TMessageRecorder();
  TMessageRecorder(const TMessageRecorder&) = delete;
  TMessageRecorder& operator=(const TMessageRecorder&) = delete;
  ~TMessageRecorder();

  const std::vector<TRecordedMessage>& Messages() const { return messages_; }
  // The texts, in the order they were reported, as a JSON array.
  void WriteJson(JsonWriter& json) const;

 private:
  std::vector<TRecordedMessage> messages_;
  TMessageSink previous_;
};
