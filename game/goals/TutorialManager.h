// The first-play tutorial: two stacks and two merges on the authored first
// board, shown with captions, dark overlays and a hand pointer.
//
// While MyGameData.DoneTutorial is false the board accepts only tutorial
// coins of CurrentTutorialData.CoinValue, a stack needs StackAmount cells, and
// the stacking release and the merge button drive the steps (they call
// SetCurrentTutorial, MergeTutorial, MergeTutorialDisable, StackTutorial_2 and
// TutorialEnd). TutorialEnd sets DoneTutorial for good.
//
// Steps by index: 0 first stack (value 2), 1 first merge, 2 second stack
// (another value), 3 second merge (LastTutorial). They are read from the
// level resource's "Tutorials" list.
//
// Sections: step data · the manager · the hand · the video cursor.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class Object;
class Transform;
class Canvas;
}  // namespace engine

// ============================================================ step data

/// One tutorial step.
struct TutorialData {
    /// The coin value the player may touch in this step.
    int CoinValue = 0;
    /// The least number of cells a stacking path must have in this step.
    int StackAmount = 0;
    /// True on the last step: pressing merge in it ends the tutorial.
    bool LastTutorial = false;
};

class HandController;
class GridCell;

// ============================================================ the manager

class TutorialManager : public engine::Component {
public:
    /// Published at creation, cleared when destroyed.
    static inline TutorialManager* Instance = nullptr;

    engine::Object* _stackTutoDark_1 = nullptr;  // kept in the scene; nothing shows it
    engine::Object* _stackTutoDark_2 = nullptr;  // overlay of the second stacking step
    engine::Object* _mergeTutoDark = nullptr;    // overlay of the merge steps
    engine::Object* _selectAndDragTEXT = nullptr;  // the stacking caption
    engine::Object* _clickToMergeTEXT = nullptr;   // the merging caption
    /// The closing line shown for kDoneSeconds when the tutorial ends (scene value;
    /// none in scenes without it).
    engine::Object* _tutorialDoneTEXT = nullptr;
    static constexpr float kDoneSeconds = 3.0f;
    HandController* _hand = nullptr;
    /// The steps; filled from the level resource when empty.
    std::vector<TutorialData> Tutorials;
    /// The step in force (not saved).
    TutorialData CurrentTutorialData;

    void Awake() override;
    void Start() override;
    /// Keeps the merging caption's verb on the latest input: "Tap" after a finger's
    /// press, "Click" after the mouse's.
    void Update() override;
    void OnDestroy() override;

    /// Called at the first press in MAIN_MENU, right after the change to PLAYING.
    void TryStartTutorial();
    /// CurrentTutorialData = Tutorials[index].
    void SetCurrentTutorial(int index);
    void StackTutorial_1();
    void StackTutorial_2();
    void MergeTutorial();
    void MergeTutorialDisable();
    void TutorialEnd();

    /// Whether the tutorial lets the player touch this cell: its bottom coin has the step's
    /// value and the tutorial mark. Without a tutorial in the scene every cell is allowed.
    static bool IsTutorialCell(const GridCell* cell);

    /// Index of the step in force; -1 before the first SetCurrentTutorial.
    int CurrentIndex() const { return _currentIndex; }
    /// Which caption shows now: "stack", "merge", "done" (the closing line) or "" (none).
    std::string ShownCaption() const;
    /// The merging caption for a finger ("Tap to merge") or a mouse ("Click to merge").
    static std::string MergeCaptionText(bool touch);
    /// Reads the steps from the loaded level resource when Tutorials is empty.
    void LoadTutorials();
    /// One step of a level's "Tutorials" list; false (with the problem) for a
    /// step that is no object or holds a member of the wrong type.
    static bool ReadStep(const nlohmann::json& step, TutorialData& d, std::string& problem);
    /// Largest step value read (coin values and path lengths are small).
    static constexpr long long kMaxStepNumber = 1'000'000;

private:
    /// The dimming overlay of the second cell of the board (index 1); only ever hidden
    /// now: that cell is no part of any step.
    void SetCellOverlay(bool state);
    /// What one step shows: the two captions and the dark covers of the second stack
    /// and of the merge (none of which lies over the board).
    void ShowStep(bool selectAndDrag, bool clickToMerge, bool stackDark2, bool mergeDark);
    void SetText(engine::Object* o, const std::string& text);
    int _currentIndex = -1;
};

// ============================================================ the hand

class HandController : public engine::Component {
public:
    /// One gesture's waypoints (scene transforms).
    struct Positions {
        std::vector<engine::Transform*> Position;
    };

    /// 0 first stack: [1] start, [0] end; 1 merge: [0] over the merge button;
    /// 2 second stack: [0] start, [1] middle, [2] end.
    std::vector<Positions> P_Holder;
    /// Resting scale of the hand.
    engine::Vec3 myDefaultScale{1.35f, 1.35f, 1.35f};
    /// Pulse factor of the merge gesture.
    float _handScaleMultiply = 0.8f;
    /// The running sequence of the second stacking gesture.
    engine::tween::Sequence seq;

    void StackTuto_1();
    void StackTuto_2();
    void MergeTuto();
    void SetActive(bool state);
    void KillTweens();

private:
    engine::Vec3 WaypointPosition(size_t gesture, size_t index) const;
};

// ============================================================ the video cursor

/// A hand cursor that follows the pointer, for recording promotional videos.
class CpiVideosHand : public engine::Component {
public:
    engine::Canvas* parentCanvas = nullptr;

    void Start() override;
    void Update() override;

private:
    engine::Vec3 PointerPoint() const;
    void SetScale(float scale);
};
