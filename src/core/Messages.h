#pragma once
// Where the readers report what they absorbed: a line they could not read, a
// value out of range. The saver shows none of it; the inspector installs a
// sink that records it, so that a mod maker sees why a file reads as it does.

#include <cstdint>
#include <functional>
#include <string>

// The message sink of the readers. It does nothing unless a sink is installed
// (the inspector installs one that records what the readers absorbed).
using TMessageSink = std::function<void(std::uint8_t kind, const std::string& text)>;
void ReportMessage(std::uint8_t kind, const std::string& text);
// Installs a sink and returns the one it replaces.
TMessageSink SetMessageSink(TMessageSink sink);
