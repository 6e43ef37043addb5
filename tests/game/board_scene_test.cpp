// The board part of the game scene: the camera frames every authored board on a
// portrait screen, the press ray finds coins, the dragging ray finds the catch
// surface, and the leash numbers let the drag marker reach exactly the 8 neighbours.
#include <cmath>
#include <set>

#include "game_fixture.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "levels/LevelManager.h"
#include "scenes/BoardScene.h"
#include "scenes/CameraScene.h"

namespace {

class BoardSceneTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        camera::BuildCameraObjects();
        board::BuildBoardObjects();
        grid = GridManager::Instance;  // the scene's own managers from here on
        pool = MyObjectPool::Instance;
    }
};

TEST_F(BoardSceneTest, EveryAuthoredBoardFitsThePortraitScreen) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (int level = 1; level <= 4; ++level) {
        LevelManager::Instance->LoadLevelManually(level);
        Frames(3);
        ASSERT_GT(grid->AllGridCells.size(), 0u);
        for (GridCell* cell : grid->AllGridCells) {
            for (float dx : {-0.5f, 0.5f})
                for (float dz : {-0.5f, 0.5f}) {
                    const engine::Vec3 s = cam->WorldToScreenPoint(cell->transform()->position() + engine::Vec3(dx, 0, dz));
                    EXPECT_GT(s.x, 0.04f * 1080) << "level " << level << " cell " << cell->gameObject()->name();
                    EXPECT_LT(s.x, 0.96f * 1080) << "level " << level << " cell " << cell->gameObject()->name();
                    // Room for the goal bar above and the buttons below.
                    EXPECT_GT(s.y, 0.15f * 1920) << "level " << level;
                    EXPECT_LT(s.y, 0.85f * 1920) << "level " << level;
                }
        }
    }
}

TEST_F(BoardSceneTest, PressRayHitsTheTopCoinAndDragRayTheBoardPlane) {
    Frames(3);
    Seconds(2);
    engine::Camera* cam = engine::Camera::main();
    GridCell* cell = grid->CellAt(3, 2);
    ASSERT_NE(cell, nullptr);
    Fill(cell, 5, 4);
    const engine::Vec3 top = cell->MyCoins.back()->transform()->position();
    const engine::Vec3 s = cam->WorldToScreenPoint(top);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(cam->ScreenPointToRay(s), hit, INFINITY, 1 << board::kCoinLayer));
    Coin* coin = hit.collider->gameObject()->GetComponent<Coin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->SendMyGridCell(), cell);

    const engine::Vec3 between = cam->WorldToScreenPoint({0.55f, 0, 0.55f});
    ASSERT_TRUE(engine::Physics::Raycast(cam->ScreenPointToRay(between), hit, INFINITY, 1 << board::kWallLayer));
    ExpectNear(hit.point, {0.55f, 0, 0.55f}, 1e-3f);
}

TEST_F(BoardTest, LeashReachesAllEightNeighboursAndNeverTwoSteps) {
    BuildBoard(5, 5, board::kCellSpacing);
    engine::Object* markerObj = engine::Object::Create("marker");
    auto* marker = markerObj->AddComponent<engine::SphereCollider>();
    marker->radius = board::kMarkerRadius;
    marker->isTrigger = true;
    GridCell* centre = Cell(2, 2);
    const engine::Vec3 p = centre->transform()->position();
    std::set<GridCell*> reached;
    for (int i = 0; i < 720; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 360.0f;
        // The marker anywhere on its way out to the leash in this direction.
        for (float d = 0; d <= board::kMaxDistance + 1e-4f; d += 0.05f) {
            markerObj->transform()->SetPosition(p + engine::Vec3(std::cos(a), 0, std::sin(a)) * d);
            for (GridCell* cell : grid->AllGridCells) {
                auto* box = cell->gameObject()->GetComponent<engine::BoxCollider>();
                if (cell == centre || !marker->Overlaps(*box)) continue;
                reached.insert(cell);
                EXPECT_LE(std::abs(cell->Row() - 2), 1) << cell->gameObject()->name();
                EXPECT_LE(std::abs(cell->myXindex - 2), 1) << cell->gameObject()->name();
                // Touching a new neighbour never brings the marker back within the back-cut distance.
                EXPECT_GE(glm::length(markerObj->transform()->position() - p), board::kBackMoveDistance);
            }
        }
    }
    EXPECT_EQ(reached.size(), 8u);
}

}  // namespace
