#pragma once

// The one place that picks the OpenGL flavour: desktop OpenGL 2.1 (entry points
// beyond 1.1 come from the system's GL library, which exports them all on
// Linux), or OpenGL ES 2 when built with COMBWORK_GLES2.
#ifdef COMBWORK_GLES2
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#ifndef GL_DEPTH24_STENCIL8
#define GL_DEPTH24_STENCIL8 GL_DEPTH24_STENCIL8_OES
#endif
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
