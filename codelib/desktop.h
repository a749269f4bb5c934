#pragma once
// Start-up choices that depend on the desktop: the default user-interface
// font and the composition test.

namespace codelib {

// Makes the desktop's general user-interface font the application's default
// font. Does nothing before a QGuiApplication exists.
void InitDefaultFont();
// Desktop window composition in the Windows sense is never on here: the
// connection window keeps its plain drawing.
bool IsCompositionEnabled();

} // namespace codelib
