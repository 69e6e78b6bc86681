#pragma once
// The X visual a window must be made with for the renderer to draw into it:
// RGBA, double-buffered, with a depth buffer, as GLX chooses it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Null when GLX offers none (or the GL library cannot be loaded); free the
// result with XFree.
XVisualInfo* ChooseGLVisual(Display* display, int screen);
