#pragma once
// The scene files being read inside one another (a load, its includes and
// the loads of its merges), process-wide like the other loader buffers. A
// file may enter only when it is not already being read and the chain is
// not at its depth limit, so a file that includes or merges itself, directly
// or through others, ends instead of recursing.
#include <string>

namespace Tesmi {

class SceneFileChain {
public:
    // Enters the file named by the (collapsed) path for this object's life.
    explicit SceneFileChain(const std::string& path);
    ~SceneFileChain();
    SceneFileChain(const SceneFileChain&) = delete;
    SceneFileChain& operator=(const SceneFileChain&) = delete;

    // False when the file was already being read or the chain was full.
    bool Entered() const { return mEntered; }

private:
    bool mEntered = false;
};

}  // namespace Tesmi
