/*
 * Moves a widget along with a scene node: each world matrix handed to SetTransform goes to
 * CentreWidgetOn, which both node kinds share. Only the controller also draws its widget.
 */
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TWidgetUpdatable.h"

#include "graphics/widgets/Widget.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TWidgetUpdatable)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TWidgetControler)

namespace Tesmi {

TWidgetUpdatable::TWidgetUpdatable() = default;

TWidgetUpdatable::TWidgetUpdatable(const boost::shared_ptr<Widget>& widget) : mWidget(widget) {}

TWidgetUpdatable::~TWidgetUpdatable() = default;

TClipContent* TWidgetUpdatable::Clone() const
{
    // Both nodes then place the same widget, so the last one updated decides where it is.
    return new TWidgetUpdatable(mWidget);
}

void TWidgetUpdatable::SetTransform(const TesmiTransform2D& world)
{
    // The widget is not saved, so a loaded node holds none.
    if (mWidget)
        CentreWidgetOn(*mWidget, world);
}

void TWidgetUpdatable::CentreWidgetOn(Widget& widget, const TesmiTransform2D& world)
{
    const TesmiVector2 position = world.GetTranslation();
    // Move gets the top left corner: a 200 by 100 widget at (400, 300) goes to (300, 250).
    widget.Move(position.x - static_cast<float>(widget.mWidth) * 0.5f,
                position.y - static_cast<float>(widget.mHeight) * 0.5f);
    widget.SetTransform(world);
}

TWidgetControler::TWidgetControler() = default;

TWidgetControler::TWidgetControler(const boost::shared_ptr<Widget>& widget) : mWidget(widget) {}

TWidgetControler::~TWidgetControler() = default;

TClipContent* TWidgetControler::Clone() const
{
    return nullptr;
}

// The widget draws where its last matrix put it.
void TWidgetControler::Draw(Graphics* g, const TesmiTransform2D*)
{
    if (mWidget && mDrawsWidget)
        mWidget->Draw(*g);
}

void TWidgetControler::SetTransform(const TesmiTransform2D& world)
{
    if (mWidget)
        TWidgetUpdatable::CentreWidgetOn(*mWidget, world);
}

}  // namespace Tesmi
