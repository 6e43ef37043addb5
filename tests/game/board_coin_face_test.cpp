// How a coin reads to the player: its digits stand out from every face colour of
// the palette (assets/CoinMaterials) by the WCAG contrast ratio, and under the
// board camera a stack shows as tall as its count.
#include "board/CoinFace.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "game_fixture.h"

namespace {

using engine::Color;

TEST(CoinFace, ContrastRatioIsTheWcagOne) {
    const struct {
        Color a, b;
        float ratio;
    } cases[] = {
        {{1, 1, 1, 1}, {0, 0, 0, 1}, 21.0f},
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 1.0f},
        {{1, 1, 1, 1}, {0.96f, 0.8f, 0.2f, 1}, 1.55f},  // white on the yellow coin: unreadable
        {{0, 0, 1, 1}, {1, 1, 1, 1}, 8.59f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(coin_face::ContrastRatio(c.a, c.b), c.ratio, 0.01f);
        EXPECT_NEAR(coin_face::ContrastRatio(c.b, c.a), c.ratio, 0.01f) << "either order";
    }
    EXPECT_NEAR(coin_face::RelativeLuminance({NAN, 2, -1, 1}), 0.7152f, 1e-4f) << "channels clamped, NaN as 0";
}

// Every colour of the palette, on a real coin: the digits on both faces are in the
// ink the face needs, at 3 : 1 or better.
TEST_F(BoardTest, EveryCoinColourCarriesItsDigitsAtThreeToOne) {
    BuildBoard(1, 1);
    const int colours = engine::Resources::Count("CoinMaterials");
    ASSERT_GE(colours, 10);
    for (int value = 0; value < colours; ++value) {
        Fill(Cell(0, 0), value, 1);
        const Coin* coin = Cell(0, 0)->MyCoins[0];
        const Color face = coin->MyMaterialInstance->color;
        const Color ink = coin->_topValueText->color;
        EXPECT_GE(coin_face::ContrastRatio(face, ink), coin_face::kMinContrast)
            << "value " << value << " (" << face.r << ", " << face.g << ", " << face.b << ")";
        EXPECT_EQ(coin->_downValueText->color, ink);
        EXPECT_EQ(coin->_topValueText->text, std::to_string(value));
    }
}

// Under the board camera a three-coin stack's top face stands at least a fifth of a
// coin's width above a single coin's in the same row (with the thin coins and the
// steeper camera it was a tenth).
TEST_F(PlayTest, AThreeCoinStackShowsTallerThanOneCoin) {
    Play();
    Fill(Cell(2, 2), 5, 1);
    Fill(Cell(2, 3), 5, 3);
    Frames(2);
    auto topFace = [](GridCell* cell) {
        const engine::Transform* face = cell->MyCoins.back()->_topValueText->transform();
        return engine::Camera::main()->WorldToScreenPoint(face->position());
    };
    const engine::Vec3 one = topFace(Cell(2, 2)), three = topFace(Cell(2, 3));
    const engine::Vec3 p = Cell(2, 2)->MyCoins[0]->transform()->position();
    const engine::Camera* cam = engine::Camera::main();
    const float width = glm::distance(cam->WorldToScreenPoint(p + engine::Vec3(0.45f, 0, 0)),
                                      cam->WorldToScreenPoint(p - engine::Vec3(0.45f, 0, 0)));
    EXPECT_GT(one.y - three.y, 0.2f * width) << "rise " << one.y - three.y << " px, coin " << width << " px";
}

}  // namespace
