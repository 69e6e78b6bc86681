#pragma once
// The user's home folder: $HOME, or the password database's entry when HOME
// is unset or empty; empty when neither names one.

#include <string>

std::string HomeFolder();
