#pragma once
// The main menu's profile list: a panel drawn from the scene
// "properties/ProfilesWidget.xml" listing up to ten player profiles by name,
// in rows 45 pixels apart, where the player chooses one, deletes one after a
// yes/no question, or asks for a new one. It knows nothing of the menu and
// reports through three callbacks: New, a profile chosen, and closed.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "graphics/widgets/ButtonListener.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class ButtonEx;
class Clip;
class Image;
class ProfileManager;
class Scene;

class ChooseProfileWidget : public Widget, public ButtonListener {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kSceneFile = "properties/ProfilesWidget.xml";
    static constexpr int kRowCount = 10;
    static constexpr int kRowPitch = 45;
    static constexpr int kFirstRowY = 165;
    static constexpr int kRowsEndY = 615;
    static constexpr int kButtonId = 15005;
    static constexpr int kBlockerId = 45345402;
    static constexpr const char* kRowsClip = "_root.ProfileButtons";
    static constexpr const char* kNewClip = "_root.BUTTONS.New";
    static constexpr const char* kDeleteClip = "_root.BUTTONS.Delete";
    static constexpr const char* kOkClip = "_root.Ok";
    static constexpr const char* kExitClip = "_root.Exit";
    static constexpr const char* kQuestionClip = "_root.YESNO";
    static constexpr const char* kQuestionNameClip = "_root.YESNO.Name";
    static constexpr const char* kButtonsClip = "_root.BUTTONS";
    static constexpr const char* kNameFont = "FONT_PLAYER_NAME_CHOOSE";

    ChooseProfileWidget();
    ~ChooseProfileWidget() override;

    // Loads the scene and builds the rows and buttons.
    void OnAttached(WidgetManager* manager) override;
    void Draw(Graphics& g) override;
    // The buttons act through their callbacks.
    void ButtonClicked(int, int) override {}
    // Shows or hides the chooser; hiding runs the closed callback when asked.
    virtual void SetShown(bool show, bool runOnClosed);

    void SetOnNew(Callback callback) { mOnNew = std::move(callback); }
    void SetOnProfileChosen(Callback callback) { mOnProfileChosen = std::move(callback); }
    void SetOnClosed(Callback callback) { mOnClosed = std::move(callback); }
    void RefreshList();
    // True when a listed name equals the given one exactly.
    bool HasName(const std::wstring& name) const;

    void OnRowHover(int row, bool entering);
    void SelectRow(int row);
    void OnNewClicked();
    void OnDeleteClicked();
    void OnOkClicked();
    void OnExitClicked();
    void DeleteSelected();
    void ShowYesNo(bool show);
    std::shared_ptr<ButtonEx> CreateButton(const char* normal, const char* over, const char* down,
                                           const std::string& clipPath);

    const std::vector<std::wstring>& GetNames() const { return mNames; }
    int GetHoveredRow() const { return mHoveredRow; }
    int GetSelectedRow() const { return mSelectedRow; }
    bool IsQuestionShown() const { return mQuestion; }
    const std::shared_ptr<ButtonEx>& GetRowButton(int row) const { return mRowButtons[row]; }
    const boost::shared_ptr<Clip>& GetRowClip(int row) const { return mRowClips[row]; }
    const std::shared_ptr<ButtonEx>& GetNewButton() const { return mNewButton; }
    const std::shared_ptr<ButtonEx>& GetDeleteButton() const { return mDeleteButton; }
    const std::shared_ptr<ButtonEx>& GetOkButton() const { return mOkButton; }
    const std::shared_ptr<ButtonEx>& GetExitButton() const { return mExitButton; }
    const std::shared_ptr<ButtonEx>& GetBlocker() const { return mBlocker; }
    const boost::shared_ptr<Scene>& GetScene() const { return mScene; }

private:
    bool RowHoldsName(int row) const { return row >= 0 && row < static_cast<int>(mNames.size()); }
    void PlaySound(const char* id) const;
    // The clip places and draws the button, when there is a clip.
    void AnchorToClip(const std::shared_ptr<ButtonEx>& button, const boost::shared_ptr<Clip>& clip);
    // Hides the chooser with its closed callback.
    void Close() { SetShown(false, true); }
    bool IsBuilt() const { return mOkButton != nullptr; }

    std::shared_ptr<ProfileManager> mProfiles;
    boost::shared_ptr<Scene> mScene;
    std::array<std::shared_ptr<ButtonEx>, kRowCount> mRowButtons;
    std::array<boost::shared_ptr<Clip>, kRowCount> mRowClips;
    std::shared_ptr<ButtonEx> mDeleteButton;
    std::shared_ptr<ButtonEx> mNewButton;
    std::shared_ptr<ButtonEx> mOkButton;
    std::shared_ptr<ButtonEx> mExitButton;
    std::shared_ptr<ButtonEx> mBlocker;
    Image* mListImage = nullptr;
    Image* mRowImage = nullptr;
    Image* mRowOverImage = nullptr;
    Image* mRowDownImage = nullptr;
    int mHoveredRow = -1;
    int mSelectedRow = -1;
    bool mQuestion = false;
    Callback mOnNew;
    Callback mOnProfileChosen;
    Callback mOnClosed;
    std::vector<std::wstring> mNames;
};

}  // namespace Tesmi
