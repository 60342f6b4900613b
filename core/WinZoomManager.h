#pragma once
// The zoom manager of the game: a 1024 x 768 game area whose default view
// is all of it, with the view-to-game transforms kept up to date.
#include "core/IZoomManager.h"

namespace Tesmi {

class WinZoomManager : public IZoomManager {
public:
    static constexpr int kGameWidth = 1024;
    static constexpr int kGameHeight = 768;

    void Init() override;
    void GetGameSize(int& width, int& height) override;
    ZoomView GetDefaultView() override;
};

}  // namespace Tesmi
