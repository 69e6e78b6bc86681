// The OpenGL, context and GLU entry points the program binds at run time,
// written once: each X(return type, name, parameters) line yields the
// pointer's declaration and definition, the binding order and the name in
// messages (and, in the tests, the recording library's functions). The
// context calls (WGL, GLX) are the platform's: it lists them itself
// (platform/GLContext.h), and they are bound after these from the GL library.
//
// Included without an include guard on purpose; define the X macros first.
//   MORVANE_GL_ENTRY(ret, name, params)   OpenGL, from the GL library
//   MORVANE_GL_OPTIONAL_ENTRY(ret, name, params)  the same, but a library
//       without it still loads (the pointer stays null): what only some
//       programs need, such as reading a frame back
//   MORVANE_GLU_ENTRY(ret, name, params)  GLU, from the GLU library

MORVANE_GL_ENTRY(void, glBegin, (GLenum mode))
MORVANE_GL_ENTRY(void, glBindTexture, (GLenum target, GLuint texture))
MORVANE_GL_ENTRY(void, glBlendFunc, (GLenum sfactor, GLenum dfactor))
MORVANE_GL_ENTRY(void, glCallList, (GLuint list))
MORVANE_GL_ENTRY(void, glClear, (GLbitfield mask))
MORVANE_GL_ENTRY(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha))
MORVANE_GL_ENTRY(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer))
MORVANE_GL_ENTRY(void, glColorMaterial, (GLenum face, GLenum mode))
MORVANE_GL_ENTRY(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue))
MORVANE_GL_ENTRY(void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue))
MORVANE_GL_ENTRY(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))
MORVANE_GL_ENTRY(void, glCullFace, (GLenum mode))
MORVANE_GL_ENTRY(void, glDeleteLists, (GLuint list, GLsizei range))
MORVANE_GL_ENTRY(void, glDeleteTextures, (GLsizei n, const GLuint* textures))
MORVANE_GL_ENTRY(void, glDepthMask, (GLboolean flag))
MORVANE_GL_ENTRY(void, glDepthRange, (GLclampd zNear, GLclampd zFar))
MORVANE_GL_ENTRY(void, glDisable, (GLenum cap))
MORVANE_GL_ENTRY(void, glDisableClientState, (GLenum array))
MORVANE_GL_ENTRY(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count))
MORVANE_GL_ENTRY(void, glEnable, (GLenum cap))
MORVANE_GL_ENTRY(void, glEnableClientState, (GLenum array))
MORVANE_GL_ENTRY(void, glEnd, ())
MORVANE_GL_ENTRY(void, glEndList, ())
MORVANE_GL_ENTRY(void, glFlush, ())
MORVANE_GL_ENTRY(void, glFinish, ())
MORVANE_GL_ENTRY(void, glFrontFace, (GLenum mode))
MORVANE_GL_ENTRY(GLuint, glGenLists, (GLsizei range))
MORVANE_GL_ENTRY(void, glGenTextures, (GLsizei n, GLuint* textures))
MORVANE_GL_ENTRY(void, glGetDoublev, (GLenum pname, GLdouble* params))
MORVANE_GL_ENTRY(GLenum, glGetError, ())
MORVANE_GL_ENTRY(void, glGetIntegerv, (GLenum pname, GLint* params))
MORVANE_GL_ENTRY(void, glHint, (GLenum target, GLenum mode))
MORVANE_GL_ENTRY(void, glInitNames, ())
MORVANE_GL_ENTRY(void, glInterleavedArrays, (GLenum format, GLsizei stride, const void* pointer))
MORVANE_GL_ENTRY(void, glLoadIdentity, ())
MORVANE_GL_ENTRY(void, glLoadName, (GLuint name))
MORVANE_GL_ENTRY(void, glMatrixMode, (GLenum mode))
MORVANE_GL_ENTRY(void, glMultMatrixd, (const GLdouble* m))
MORVANE_GL_ENTRY(void, glNewList, (GLuint list, GLenum mode))
MORVANE_GL_ENTRY(void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar))
MORVANE_GL_ENTRY(void, glPixelStorei, (GLenum pname, GLint param))
MORVANE_GL_ENTRY(void, glPointSize, (GLfloat size))
MORVANE_GL_ENTRY(void, glPolygonMode, (GLenum face, GLenum mode))
MORVANE_GL_ENTRY(void, glPopMatrix, ())
MORVANE_GL_ENTRY(void, glPushMatrix, ())
MORVANE_GL_ENTRY(void, glPushName, (GLuint name))
MORVANE_GL_ENTRY(GLint, glRenderMode, (GLenum mode))
MORVANE_GL_ENTRY(void, glRotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z))
MORVANE_GL_ENTRY(void, glScaled, (GLdouble x, GLdouble y, GLdouble z))
MORVANE_GL_ENTRY(void, glSelectBuffer, (GLsizei size, GLuint* buffer))
MORVANE_GL_ENTRY(void, glShadeModel, (GLenum mode))
MORVANE_GL_ENTRY(void, glTexCoord2f, (GLfloat s, GLfloat t))
MORVANE_GL_ENTRY(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer))
MORVANE_GL_ENTRY(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param))
MORVANE_GL_ENTRY(void, glTexGeniv, (GLenum coord, GLenum pname, const GLint* params))
MORVANE_GL_ENTRY(void, glTexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels))
MORVANE_GL_ENTRY(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param))
MORVANE_GL_ENTRY(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z))
MORVANE_GL_ENTRY(void, glVertex3d, (GLdouble x, GLdouble y, GLdouble z))
MORVANE_GL_ENTRY(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z))
MORVANE_GL_ENTRY(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer))
MORVANE_GL_ENTRY(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height))
// Buffer objects (OpenGL 1.5): where the library offers them, the flat
// look's geometry is uploaded once instead of read from the program's
// memory at every draw. Windows' opengl32.dll exports none of them.
MORVANE_GL_OPTIONAL_ENTRY(void, glBindBuffer, (GLenum target, GLuint buffer))
MORVANE_GL_OPTIONAL_ENTRY(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))
MORVANE_GL_OPTIONAL_ENTRY(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers))
MORVANE_GL_OPTIONAL_ENTRY(void, glGenBuffers, (GLsizei n, GLuint* buffers))
MORVANE_GL_OPTIONAL_ENTRY(void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels))
MORVANE_GLU_ENTRY(void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar))
MORVANE_GLU_ENTRY(void, gluPickMatrix, (GLdouble x, GLdouble y, GLdouble width, GLdouble height, GLint* viewport))
MORVANE_GLU_ENTRY(void, gluLookAt, (GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ))
MORVANE_GLU_ENTRY(GLint, gluProject, (GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* projection, const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ))
MORVANE_GLU_ENTRY(GLint, gluUnProject, (GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* projection, const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ))
