#pragma once
// The common part of every catalogue trophy: its texts, points, id, icon and
// the finished/failed flags. A trophy is open while neither flag is set, and
// only an open trophy counts, fails, is awarded or is reset.
#include "profile/Trophy.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

namespace Tesmi {

class Font;
class Graphics;

class TrophyBase : public Trophy {
public:
    TrophyBase() = default;
    TrophyBase(int points, const char* nameKey);

    // Draws the trophy's row of the trophy room; row is the position in the
    // list, top the list's current vertical offset.
    virtual void DrawRow(int row, int top, Graphics* g) = 0;
    // Queues the pop-up and records the id as the profile's last trophy.
    virtual void Announce();
    virtual std::wstring GetName() const { return GetLocalizedName(); }
    int GetId() const override { return iID; }
    virtual void Fail();
    virtual void Award();
    virtual void Reset() {}

    void SetId(int id) { iID = id; }
    void SetDescription(const std::string& desc) { sDesc = desc; }
    void SetIconName(const char* name);

    std::wstring GetLocalizedName() const;
    std::wstring GetLocalizedDescription() const;

    bool IsOpen() const { return !bFinished && !bFailed; }
    bool IsFinished() const { return bFinished; }
    bool IsFailed() const { return bFailed; }
    int GetPoints() const { return iPoints; }
    const std::string& GetNameKey() const { return sName; }
    const std::string& GetDescriptionKey() const { return sDesc; }
    const std::string& GetIconName() const { return sIcoName; }
    const std::string& GetIconImage() const { return sIcoImage; }

    // The two fonts of the rows, process-wide; each falls back to
    // "FONT_DEFAULT" when its own font is missing.
    static void LoadTrophyListFont();
    static void LoadTrophyLargeFont();
    static Font* GetListFont() { return sListFont; }
    static Font* GetLargeFont() { return sLargeFont; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int /*version*/) {
        using boost::serialization::make_nvp;
        ar& make_nvp("Trophy", boost::serialization::base_object<Trophy>(*this));
        ar& make_nvp("sDesc", sDesc);
        ar& make_nvp("sName", sName);
        ar& make_nvp("bFinished", bFinished);
        ar& make_nvp("bFailed", bFailed);
        ar& make_nvp("iPoints", iPoints);
        ar& make_nvp("iID", iID);
        ar& make_nvp("sIcoName", sIcoName);
        sIcoImage = sIcoName;
    }

protected:
    // The row every kind draws: icon, name line, description and points in
    // black; with a bar (filled by the share total / required, kept within
    // the bar's width) when withBar; then the fail or OK sign.
    void DrawRowParts(int row, int top, Graphics* g, const std::wstring& nameLine, bool withBar, int total,
                      int required);

    std::string sDesc = "NO DESCRIPTION";
    std::string sIcoImage;
    int iPoints = 0;
    int iID = -1;
    std::string sIcoName;
    std::string sName = "NO NAME";
    bool bFinished = false;
    bool bFailed = false;

private:
    static Font* sListFont;
    static Font* sLargeFont;
};

}  // namespace Tesmi
