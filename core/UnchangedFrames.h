#pragma once
// Whether the application checks each frame against the one shown and
// skips drawing and presenting it when they are equal (on by default);
// off, every frame is drawn and presented, for measures of what that costs.
namespace Tesmi {

void SetUnchangedFramesSkipped(bool on);
bool UnchangedFramesSkipped();

}  // namespace Tesmi
