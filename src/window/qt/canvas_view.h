#pragma once

#include "model/observable.h"
#include "window/canvas_scene.h"
#include "window/canvas_sources.h"
#include "window/qt/canvas_painter.h"
#include "window/view_environment.h"

#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qw {

class DesktopHeader;

// The canvas of the editor window: every connected display to scale, side by side as the window
// server arranges them, with the desktop picked for each and the windows on it, drawn with their
// pictures or their apps' icons.
//
// It keeps no geometry: each redraw makes the scene afresh from the shared objects and the desktops
// picked here, and paints it. It redraws whenever one of them changes. Display faces and window
// tiles are accessible children, named as a person sees them.
class CanvasView : public QWidget {
    Q_OBJECT

public:
    static constexpr CanvasMetrics metrics{30, 34};
    static constexpr int minimumWidth = 560;
    static constexpr int minimumHeight = 260;

    explicit CanvasView(ViewEnvironment& env, QWidget* parent = nullptr);
    ~CanvasView() override;

    // The desktop picked for each display (by display UUID); starts empty, so each display shows its
    // current desktop. The editor window's actions write it too (WindowActions); the canvas picks
    // those writes up on its next redraw, which the edits that come with them cause.
    ShownSpaces& shownSpace() { return shownSpace_; }
    // Shows that desktop on the display, as picking it above the display does.
    void showDesktop(const std::string& displayUUID, SpaceID space);

    // What the canvas shows now, for its size.
    const CanvasScene& scene();
    CanvasSources sources() const { return CanvasSources{env_.inventory, env_.editor, shownSpace_}; }
    // The row above the display with that id; none when it has no row.
    DesktopHeader* header(DisplayID display) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Something the canvas reads changed: redraw, and bring the header rows up to date soon.
    void changed();
    void rebuildScene();
    void syncHeaders();

    ViewEnvironment& env_;
    ShownSpaces shownSpace_;
    CanvasPainter painter_;
    std::optional<CanvasScene> scene_;
    bool stale_ = true;
    bool syncQueued_ = false;
    std::map<DisplayID, DesktopHeader*> headers_;
    std::vector<Subscription> subscriptions_;
};

} // namespace qw
