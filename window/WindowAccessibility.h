#pragma once

// Makes the top-level widget of the class "Window" reach screen readers as a
// window (a frame on AT-SPI) named after its caption, rather than as a
// filler. Installs its accessibility factory once.
void InstallWindowAccessibility();
