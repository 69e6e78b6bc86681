#pragma once
// Values every settings store must give back exactly as they were written.

#include <string>
#include <vector>

inline std::vector<std::string> RoundTripSettingValues() {
  return {
      "",
      "C:\\Games\\Jedi Knight",
      "D:\\JK",
      "  spaces at both ends  ",
      "/home/player/Jedi Knight",
      std::string(20000, 'x') + "\\end",
      "odd \x01\x02\t\n\r\x1f\x7f % %41 %zz = # ; [x] \"q\"",
      "\xc3\xa9t\xc3\xa9\\Jeux",                                 // été, letters of the ANSI code page, as UTF-8
      "C:\\\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\\Jedi Knight",  // Игры, beyond an English Windows' code page
      "\xf0\x9f\x8e\xae",                                          // U+1F3AE, beyond the BMP
#ifndef _WIN32
      // Bytes that are no UTF-8 (a name in an 8-bit encoding): a settings
      // file keeps bytes; the registry keeps text, taken as UTF-8.
      "\xe9t\xe9\\Jeux",
#endif
  };
}
