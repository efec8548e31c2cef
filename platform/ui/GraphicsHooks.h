#pragma once

namespace ui {

// Makes the ui layer measure text through pango and read image sizes from decoded bitmaps. Called once at
// start-up by the app and by the test support; calling it again changes nothing.
void installGraphics();

} // namespace ui
