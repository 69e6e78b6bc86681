#pragma once
// The program's standard output as a stream of bytes.

// Standard output passes bytes unchanged from now on: on Windows the C
// runtime would otherwise turn each line feed into CR LF; elsewhere it
// already does.
void UseBinaryStandardOutput();
