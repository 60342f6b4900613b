#pragma once
// A game screen's HUD as the content of a scene clip: the clip places and
// draws it, while its frame update stays with the screen, so that it is not
// advanced twice a frame. Read back from a saved game, it shows the live HUD.
#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>

#include "scenegraph/SaveArchive.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class TMenuIntereface;

class MenuView : public TRenderable {
public:
    MenuView() = default;
    explicit MenuView(boost::shared_ptr<TMenuIntereface> hud) : mHud(std::move(hud)) {}

    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    const boost::shared_ptr<TMenuIntereface>& GetHud() const { return mHud; }

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    boost::shared_ptr<TMenuIntereface> mHud;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::MenuView, "MenuView")
