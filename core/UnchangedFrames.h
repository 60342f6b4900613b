#pragma once
// Whether the application checks each frame against the one shown and
// skips drawing and presenting it when they are equal (on by default);
// off, every frame is drawn and presented, for measures of what that costs.
namespace Tesmi {

void SetUnchangedFramesSkipped(bool on);
bool UnchangedFramesSkipped();

// Sets the switch for as long as it lives, then puts back what it was.
class UnchangedFramesSkippedScope {
public:
    explicit UnchangedFramesSkippedScope(bool on) : mBefore(UnchangedFramesSkipped()) { SetUnchangedFramesSkipped(on); }
    ~UnchangedFramesSkippedScope() { SetUnchangedFramesSkipped(mBefore); }
    UnchangedFramesSkippedScope(const UnchangedFramesSkippedScope&) = delete;
    UnchangedFramesSkippedScope& operator=(const UnchangedFramesSkippedScope&) = delete;

private:
    const bool mBefore;
};

}  // namespace Tesmi
