#pragma once
// The application's drawing area (its width and height), which the renderer
// and the drawing context treat as the unclipped screen.
namespace Tesmi {

// The registry's application's size; 1024 x 768 while there is none.
void GetApplicationSize(int& width, int& height);

}  // namespace Tesmi
