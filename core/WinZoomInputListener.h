#pragma once
// Pans the zoomed view with the arrow keys and zooms it with plus and minus.
#include "core/InputListenerInterface.h"

namespace Tesmi {

class IZoomManager;

class WinZoomInputListener : public InputListenerInterface {
public:
    explicit WinZoomInputListener(IZoomManager* zoom) : mZoom(zoom) {}
    void OnKeyDown(int key) override;

private:
    IZoomManager* mZoom;
};

}  // namespace Tesmi
