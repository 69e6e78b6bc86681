#include "platform/SaverWindow.h"

namespace {
std::string applicationTitle = "morvane";
}  // namespace

void SetApplicationTitle(const std::string& title) { applicationTitle = title; }
const std::string& ApplicationTitle() { return applicationTitle; }
