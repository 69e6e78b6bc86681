#include "Messages.h"

#include "Json.h"
#include "core/Messages.h"

TMessageRecorder::TMessageRecorder() {
  previous_ = SetMessageSink(
      [this](std::uint8_t kind, const std::string& text) { messages_.push_back({kind, text}); });
}

TMessageRecorder::~TMessageRecorder() { SetMessageSink(std::move(previous_)); }

void TMessageRecorder::WriteJson(JsonWriter& json) const {
  json.BeginArray();
  for (const TRecordedMessage& message : messages_) json.String(message.Text);
  json.EndArray();
}
