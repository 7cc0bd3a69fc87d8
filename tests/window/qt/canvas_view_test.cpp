/*
 * Renders the Qt canvas offscreen over the simulated demo world, saves the picture for people to
 * look at and checks the scene it built. The window pictures are taken before the canvas exists,
 * and pending Qt events are processed after the resize, so the grab shows the scene at its new
 * size.
 */
#include "window/qt/canvas_view.h"

#include "window/canvas_hit_test.h"
#include "window/qt/desktop_header.h"
#include "window/qt/canvas_world.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qw {
namespace {

using testing::CanvasWorld;

// Saved where people look at what the canvas draws.
void keep(const QImage& image, const QString& name) {
    QDir().mkpath(QW_SCREENSHOT_DIR);
    image.save(QString(QW_SCREENSHOT_DIR) + "/" + name);
}

TEST(CanvasView, DrawsTheDemoWorldToScale) {
    CanvasWorld world(CanvasWorld::demo());
    world.takePictures();
    CanvasView canvas(world.env);
    canvas.resize(1060, 560);
    CanvasWorld::settle();
    const QImage image = canvas.grab().toImage();
    keep(image, "canvas-demo.png");

    const CanvasScene& scene = canvas.scene();
    ASSERT_EQ(scene.displays.size(), 2u);
    EXPECT_FALSE(scene.tiles.empty());
}

} // namespace
} // namespace qw
