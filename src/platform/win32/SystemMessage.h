#pragma once
// The system's own text for a Win32 error code, for the messages of errors
// raised from the Windows half of the platform layer.

#include <windows.h>

#include <string>

// Without the line break FormatMessage ends it with; "System error N" when
// the system has no text for the code.
std::string SystemMessage(DWORD code);
