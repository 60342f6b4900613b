#pragma once
// Widget nodes: keep a widget centred on the node they hang on. The
// updatable kind leaves drawing to the widget tree; the controller kind also
// draws the widget as part of the scene.
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Widget;

class TWidgetUpdatable : public TUpdatable {
public:
    TWidgetUpdatable();
    explicit TWidgetUpdatable(const boost::shared_ptr<Widget>& widget);
    ~TWidgetUpdatable() override;

    // A node holding the same widget.
    TClipContent* Clone() const override;
    void SetTransform(const TesmiTransform2D& world) override;
    boost::shared_ptr<Widget> GetWidget() const { return mWidget; }

    // Centres the widget's rectangle on the matrix's position and hands it
    // the whole matrix for its drawing.
    static void CentreWidgetOn(Widget& widget, const TesmiTransform2D& world);

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    }

private:
    boost::shared_ptr<Widget> mWidget;
};

class TWidgetControler : public TUpdatable {
public:
    TWidgetControler();
    explicit TWidgetControler(const boost::shared_ptr<Widget>& widget);
    ~TWidgetControler() override;

    // Null: the widget cannot be copied with its clip.
    TClipContent* Clone() const override;
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    void SetTransform(const TesmiTransform2D& world) override;
    boost::shared_ptr<Widget> GetWidget() const { return mWidget; }

    // Cleared by creators whose widget the widget tree draws itself.
    bool mDrawsWidget = true;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("TUpdatable", boost::serialization::base_object<TUpdatable>(*this));
    }

private:
    boost::shared_ptr<Widget> mWidget;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TWidgetUpdatable, "Tesmi::TWidgetUpdatable")
BOOST_CLASS_EXPORT_KEY2(Tesmi::TWidgetControler, "Tesmi::TWidgetControler")
