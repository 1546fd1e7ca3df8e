#pragma once

#include <QString>

// Whether the machine has a graphics device that an OpenGL driver can draw
// with: a DRM render or card node (dri/), or NVIDIA's own device. Without
// one (a virtual desktop, a server, a container) OpenGL can only be a
// software rasteriser such as Mesa's llvmpipe, which does a GPU's work on
// the CPU. Where the system cannot tell, the answer is yes.
bool hasGraphicsDevice(const QString &deviceFolder = QStringLiteral("/dev"));
