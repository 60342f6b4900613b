#pragma once
// How the application draws a frame whose view shows the whole game area
// scaled (full screen, or a window of another size): straight into the back
// buffer with the scale in its transform and the bars beside the view
// cleared (the default), or into the back render target first and then
// copied scaled into the view. A zoomed view always goes through the target,
// which cuts the copy to the view.
namespace Tesmi {

void SetScaledFramesThroughTarget(bool on);
bool ScaledFramesThroughTarget();

}  // namespace Tesmi
