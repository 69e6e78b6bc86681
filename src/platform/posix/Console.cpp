/*
 * POSIX streams make no text or binary distinction, so nothing needs switching.
 */
#include "platform/Console.h"

void UseBinaryStandardOutput() {}
