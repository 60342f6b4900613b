#pragma once
// The least concrete game screen: starting and leaving do nothing.
#include "game/GamesBase.h"

namespace TestSupport {

class TestGameScreen : public Tesmi::GamesBase {
public:
    explicit TestGameScreen(Tesmi::TesmiAppBase* app = nullptr) : GamesBase(app) {}
    void StartScreen() override {}
    void Leave() override { GamesBase::Leave(); }
};

}  // namespace TestSupport
