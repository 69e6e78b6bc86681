#pragma once
// Text at the edge of the Windows API. The program keeps UTF-8 in
// std::string everywhere; the wide ("W") functions take and give UTF-16,
// which holds any name a folder may have, whatever the user's ANSI code
// page. Every call into Windows converts here, and nowhere else.

#include <string>
#include <string_view>

// Bytes that are no UTF-8 (a name in some 8-bit encoding, say) each come out
// as U+FFFD; never raises.
std::wstring Utf8ToWide(std::string_view text);

// An unpaired surrogate comes out as U+FFFD; never raises.
std::string WideToUtf8(std::wstring_view text);

// True when every byte belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(std::string_view text);
