#include "profile/TrophyBase.h"

#include "core/Color.h"
#include "core/ShownTextLog.h"
#include "core/TRect.h"
#include "core/TesmiAppBase.h"
#include "core/StringUtils.h"
#include "game/GamesBase.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"

#include <algorithm>
#include <cstdio>

namespace Tesmi {

Font* TrophyBase::sListFont = nullptr;
Font* TrophyBase::sLargeFont = nullptr;

namespace {

const Color kWhite(255, 255, 255, 255);
const Color kBlack(0, 0, 0, 255);
constexpr int kRowHeight = 150;
// Where a row's sign lies: on the icon (centred on x 200), left of the texts at x 285.
constexpr float kBadgeX = 228, kBadgeTop = 130;

std::wstring TextOr(const std::string& id, const std::string& fallback) {
    // The fallback names the id, so a known text never reads as it.
    const std::wstring text = gApp ? gApp->GetTextOr(id, fallback) : StringToWString(fallback);
    ShownTextLog::Note(id, text, text != StringToWString(fallback));
    return text;
}

Image* RowImage(const std::string& id) {
    return gResourceManager ? gResourceManager->GetImage(id) : nullptr;
}

Font* RowFont(const char* id) {
    if (!gResourceManager) return nullptr;
    Font* font = gResourceManager->FindFont(id);
    return font ? font : gResourceManager->RequireFont("FONT_DEFAULT");
}

}  // namespace

TrophyBase::TrophyBase(int points, const char* nameKey) : iPoints(points), sName(nameKey ? nameKey : "") {}

void TrophyBase::SetIconName(const char* name) {
    sIcoName = name ? name : "";
    sIcoImage = sIcoName;
}

std::wstring TrophyBase::GetLocalizedName() const {
    return TextOr(sName, "NO TEXT:" + sName);
}

std::wstring TrophyBase::GetLocalizedDescription() const {
    return TextOr(sDesc, "NO DESC:" + sDesc);
}

void TrophyBase::Announce() {
    const int id = GetId();
    GamesBase::AddNewTrophyInfo(GetName(), id);
}

void TrophyBase::Award() {
    if (!IsOpen()) return;
    bFinished = true;
    Announce();
    if (const auto& profile = GamesBase::GetCurrentProfile()) profile->miPoints += iPoints;
}

void TrophyBase::Fail() {
    if (IsOpen()) bFailed = true;
}

void TrophyBase::LoadTrophyListFont() {
    sListFont = RowFont("FONT_TROPHY_LIST_FONT");
}

void TrophyBase::LoadTrophyLargeFont() {
    sLargeFont = RowFont("FONT_TROPHY_LARGE_FONT");
}

void TrophyBase::DrawRowParts(int row, int top, Graphics* g, const std::wstring& nameLine, bool withBar, int total,
                              int required) {
    const float rowTop = static_cast<float>(top + row * kRowHeight);
    const Color saved = g->GetColor();
    g->SetFont(sListFont);
    g->SetColor(kWhite);

    Image* icon = RowImage(sIcoImage);
    Image* okSign = RowImage("IMAGE_TROP_OK_SIGN");
    Image* failSign = RowImage("IMAGE_TROP_FAIL_SIGN");
    Image* bar = RowImage("IMAGE_TROP_BAR");
    Image* barBackground = RowImage("IMAGE_TROP_BAR_BKG");

    if (icon) {
        const float w = static_cast<float>(icon->GetWidth());
        const float h = static_cast<float>(icon->GetHeight());
        g->DrawImage(icon, 200 - w / 2, rowTop + 130 - h / 2);
    }
    g->SetColor(kBlack);
    g->DrawString(nameLine, 285, rowTop + 90, -1, nullptr);
    g->DrawStringWrapped(GetLocalizedDescription(), 285, rowTop + 120, 450, -1, nullptr);

    g->SetFont(sLargeFont);
    char points[16];
    std::snprintf(points, sizeof points, "%d", iPoints);
    g->DrawString(StringToWString(points), 785, rowTop + 135, -1, nullptr);

    g->SetFont(sListFont);
    g->SetColor(kWhite);
    if (withBar) {
        if (barBackground) g->DrawImage(barBackground, 285, rowTop + 160);
        if (bar) {
            const float w = static_cast<float>(bar->GetWidth());
            const float h = static_cast<float>(bar->GetHeight());
            // Parameter files may hold any required count and stored totals
            // any value: nothing required shows a full bar, and the fill never
            // leaves the bar.
            const float share = required > 0 ? static_cast<float>(total) / static_cast<float>(required) : 1.0f;
            const float fill = std::clamp(share, 0.0f, 1.0f) * w;
            g->DrawImagePartStretched(bar, TRect<float>(279, rowTop + 155, fill, h), TRect<float>(0, 0, fill, h));
        }
    }
    // The finished or failed sign is a badge on the icon's lower right
    // corner, clear of the name and the description beside the icon.
    if (bFailed && failSign) g->DrawImage(failSign, kBadgeX, rowTop + kBadgeTop);
    if (bFinished && okSign) g->DrawImage(okSign, kBadgeX, rowTop + kBadgeTop);
    g->SetColor(saved);
}

}  // namespace Tesmi
