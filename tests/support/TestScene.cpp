/*
 * Builds a fixed scene that brings many drawing features together: fills, lines, curves, a
 * nine-part stretch, a tinted bitmap, a mask, rotation and transparency. Objects are named so that
 * a test can tell which one a click reached. Later children are drawn above earlier ones, so the
 * order of the addChild calls is part of the picture.
 */
#include "tests/support/TestScene.h"

#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Tint.h"

namespace testsupport {

using namespace platform;

// Four 8 x 8 quarters, red and green above blue and white; as all differ, a flipped or turned
// picture shows.
std::shared_ptr<PixelData> quarteredPixels() {
    auto pixels = PixelData::create(16, 16, Transparency::Opaque, 0xFF000000);
    pixels->fillRect({0, 0, 8, 8}, 0xFFFF0000);
    pixels->fillRect({8, 0, 8, 8}, 0xFF00FF00);
    pixels->fillRect({0, 8, 8, 8}, 0xFF0000FF);
    pixels->fillRect({8, 8, 8, 8}, 0xFFFFFFFF);
    return pixels;
}

std::shared_ptr<Container> buildTestScene() {
    auto scene = std::make_shared<Container>();
    scene->setName("scene");

    auto background = std::make_shared<Shape>();
    background->setName("background");
    background->beginFill(0xEEEEEE);
    // Covers the whole scene, so a point beside the other objects still lies on a named one.
    background->drawRect(0, 0, kSceneWidth, kSceneHeight);
    background->endFill();
    scene->addChild(background);

    auto shapes = std::make_shared<Shape>();
    shapes->setName("shapes");
    shapes->beginFill(0xF15B29);
    shapes->drawRect(10, 10, 60, 40);
    shapes->endFill();
    shapes->beginFill(0x2266AA, 0.5);
    // Reaches over the lower right corner of the first rectangle, so the half-transparent fill
    // blends with two different colours.
    shapes->drawCircle(70, 50, 25);
    shapes->endFill();
    shapes->lineStyle(3, 0x333333);
    shapes->moveTo(10, 90);
    shapes->lineTo(60, 70);
    shapes->curveTo(90, 110, 120, 80);
    // Ends the line style, so the rounded rectangle is a fill without an outline.
    shapes->lineStyle(-1);
    shapes->beginFill(0x55AA55);
    shapes->drawRoundRect(100, 10, 50, 30, 16);
    shapes->endFill();
    scene->addChild(shapes);

    // A 30 x 30 box with 8-unit corners, stretched to 120 x 40: corners stay square.
    auto panel = std::make_shared<Shape>();
    panel->setName("panel");
    panel->beginFill(0x222222);
    panel->drawRect(0, 0, 30, 30);
    panel->endFill();
    panel->beginFill(0xFFCC00);
    panel->drawRect(8, 8, 14, 14);
    panel->endFill();
    panel->setScale9Grid(Rect{8, 8, 14, 14});
    panel->setX(170);
    panel->setY(10);
    // 30 x 4 = 120 wide and 30 x 40/30 = 40 high. With 8 units kept at each edge, the 14-unit
    // middle grows to 104 by 24.
    panel->setScaleX(4);
    panel->setScaleY(40.0 / 30.0);
    scene->addChild(panel);

    auto picture = std::make_shared<Bitmap>(quarteredPixels());
    picture->setName("picture");
    picture->setX(10);
    picture->setY(130);
    // 16 pixels become 64 units, so the picture covers x 10 to 74 and y 130 to 194.
    picture->setScaleX(4);
    picture->setScaleY(4);
    picture->setColorTransform(tint(0x0000FF, 0.5));
    scene->addChild(picture);

    // Stripes seen through a circle.
    auto masked = std::make_shared<Container>();
    masked->setName("masked");
    masked->setX(160);
    masked->setY(120);
    for (int i = 0; i < 8; ++i) {
        auto stripe = std::make_shared<Shape>();
        stripe->setName("stripe" + std::to_string(i));
        stripe->beginFill(i % 2 ? 0x000000 : 0xF15B29);
        // Eight stripes of 15 units make a 120-wide block. Positions are relative to the
        // container, so scene point (210, 170) is (50, 50) here and falls on stripe3.
        stripe->drawRect(i * 15, 0, 15, 110);
        stripe->endFill();
        masked->addChild(stripe);
    }
    auto mask = std::make_shared<Shape>();
    mask->setName("mask");
    mask->beginFill(0xFFFFFF);
    mask->drawCircle(60, 55, 50);
    mask->endFill();
    // The mask is a sibling of the stripes, not their child, so it needs the same offset to line
    // up. Its circle is centred on (220, 175) in the scene.
    mask->setX(160);
    mask->setY(120);
    scene->addChild(masked);
    scene->addChild(mask);
    masked->setMask(mask);

    // Half-transparent and rotated, above everything else.
    auto badge = std::make_shared<Shape>();
    badge->setName("badge");
    badge->beginFill(0x7722CC);
    // Drawn around its own origin, so it turns about its middle, which stays at (270, 200).
    badge->drawRect(-20, -10, 40, 20);
    badge->endFill();
    badge->setX(270);
    badge->setY(200);
    badge->setRotation(30);
    badge->setAlpha(0.7);
    scene->addChild(badge);
    return scene;
}

}  // namespace testsupport
