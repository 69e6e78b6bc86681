/*
 * Puts stdout in binary mode, so "\n" is not written as "\r\n".
 */
#include "platform/Console.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

void UseBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }
