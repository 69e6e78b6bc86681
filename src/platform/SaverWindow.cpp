#include "platform/SaverWindow.h"

namespace {
std::string applicationTitle = "morvane";
}  // namespace

TDisplayState& TSaverWindow::DisplayState() {
  // Never set: lit and on mains for every window that cannot tell.
  static TFixedDisplayState alwaysLit;
  return alwaysLit;
}

void SetApplicationTitle(const std::string& title) { applicationTitle = title; }
const std::string& ApplicationTitle() { return applicationTitle; }
