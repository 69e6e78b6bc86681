#pragma once
// The C library's heap kept from going back to the system at every frame.
// Mesa's llvmpipe, drawing a model's arrays, allocates and frees blocks of
// a few hundred kilobytes several times a frame; with glibc's defaults each
// free at the heap's top gives the memory back (trimming) and the next
// allocation asks for it again: two brk calls a block, thousands a minute.
// A fixed threshold for large blocks' own mappings and a trim threshold
// above those blocks keep the memory in the heap for the next frame.

// Sets both thresholds; call once, before the first frame.
void KeepHeapSteady();
